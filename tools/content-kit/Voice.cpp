/*
 * Gets a call's samples either from the speech program, by way of a temporary WAV file, or from
 * the built-in babble, then picks a clip length and fits the samples to it. Both sources share the
 * last step, so later code need not know which one was used.
 */
#include "Voice.h"

#include "engine/platform/ChildProcess.h"
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace contentkit {
namespace {

constexpr const char* kSpeechProgram = "espeak-ng";

Pcm Speak(const CallPlan& call, const std::filesystem::path& scratch) {
    std::string text;
    for (const std::string& sentence : call.script) text += (text.empty() ? "" : " ") + sentence;
    // A child's cartoon voice: a little slow, pitched by the character.
    const int pitch = 45 + static_cast<int>(std::lround(call.voicePitch * 40));
    std::string error;
    // The pitch runs from 45 to 85 as voicePitch goes from 0 to 1; 0.5 gives 65.
    const bool spoke = engine::RunProgram({kSpeechProgram, "-v", "ko", "-s", "150", "-p", std::to_string(pitch), "-w",
                                   scratch.string(), text},
                                  error);
    std::vector<std::uint8_t> bytes;
    if (spoke) {
        std::ifstream in(scratch, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Removed before either throw below, so a failed call leaves no scratch file behind; an error
    // from the removal itself does not hide the speech error.
    std::error_code ignored;
    std::filesystem::remove(scratch, ignored);
    if (!spoke) throw std::runtime_error("the voice of " + call.id + " could not be spoken: " + error);
    std::optional<Pcm> voice = DecodeWav(bytes, error);
    if (!voice) throw std::runtime_error("the voice of " + call.id + " from " + kSpeechProgram + " is unusable: " + error);
    return *voice;
}

}  // namespace

// An explicit Speech is returned without looking for the program, so its absence shows up as an
// exception from Speak and not as a silent change to the melody.
VoiceSource ResolveVoiceSource(VoiceSource wanted) {
    if (wanted != VoiceSource::Auto) return wanted;
    return engine::FindProgram(kSpeechProgram) ? VoiceSource::Speech : VoiceSource::Melody;
}

const char* VoiceSourceName(VoiceSource source) {
    return ResolveVoiceSource(source) == VoiceSource::Speech ? kSpeechProgram : "melody";
}

Pcm MakeVoice(const CallPlan& call, VoiceSource source, Random& random, const std::filesystem::path& scratch) {
    Pcm voice = ResolveVoiceSource(source) == VoiceSource::Speech
                    ? Speak(call, scratch)
                    : BabbleVoice(random, random.Between(6.0, 11.0), call.voicePitch);
    const double said = AudibleSeconds(voice);
    const double wanted = said + 1.5 + random.Between(0.0, 2.5);
    // Rounds up to the next half second, then clamps: 7.2 s said and a draw of 1.0 give 9.7, so 10
    // s. With 19 s said the result is held at 20, which leaves less than the usual pause.
    const double seconds = std::clamp(std::ceil(wanted * 2) / 2, kMinClipSeconds, kMaxClipSeconds);
    FitLength(voice, static_cast<std::size_t>(std::lround(seconds * voice.rate)));
    return voice;
}

}  // namespace contentkit
