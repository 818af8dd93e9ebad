#pragma once
// Where audio sources send their sounds: a voice per playing clip. Sources keep the time of
// their clips themselves (from the engine clock), so an output only plays, and reports a voice
// whose sound has run out. Two outputs exist: SDL2_mixer once the audio device is open, else a
// silent one. Voice ids are unique in the process; an output ignores ids it did not give out
// (a voice started before the device was opened or closed simply goes on silently).
// Main thread only.
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>

namespace engine::detail {

using VoiceId = std::uint64_t;  // 0: none

enum class VoiceKind {
    Source,   // a source's own clip; a long Ogg Vorbis clip may be streamed
    OneShot,  // a short sound on a free channel
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Starts `clip` at `volume` (0 to 1); none (logged) when it cannot play.
    virtual VoiceId Start(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, VoiceKind kind) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    // Ends the voice and forgets it.
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // The voice's sound has run out or was cut off.
    virtual bool Ended(VoiceId voice) const = 0;
};

// A fresh id for a voice of any output.
VoiceId NextVoiceId();

// The SDL2_mixer output while the audio device is open, else the silent one.
AudioOutput& CurrentAudioOutput();

}  // namespace engine::detail
