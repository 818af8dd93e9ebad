#pragma once
// A call's voice: its script spoken in Korean by espeak-ng, or a babbling melody where the
// kit is told to (or espeak-ng is not installed); then the clip's length chosen around it
// and the voice padded (or cut) to exactly that length.
#include "Audio.h"
#include "Plan.h"
#include "Random.h"

#include <filesystem>
#include <string>

namespace contentkit {

enum class VoiceSource { Auto, Speech, Melody };

constexpr double kMinClipSeconds = 8;
constexpr double kMaxClipSeconds = 20;

// Speech when espeak-ng is installed, else Melody.
VoiceSource ResolveVoiceSource(VoiceSource wanted);
const char* VoiceSourceName(VoiceSource source);  // "espeak-ng", "melody"

// The voice, already fitted to the clip length (a multiple of half a second in 8..20 s, at
// least a second and a half longer than what is said when that fits). `scratch` is a file the
// speech program may write (removed again). Throws std::runtime_error when speech fails.
Pcm MakeVoice(const CallPlan& call, VoiceSource source, Random& random, const std::filesystem::path& scratch);

}  // namespace contentkit
