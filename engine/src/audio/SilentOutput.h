#pragma once
// The output when no audio device is open: voices play nothing and never run out, so the
// sources' own time keeping alone decides when a clip ends.
#include "AudioOutput.h"

namespace engine::detail {

class SilentOutput final : public AudioOutput {
public:
    VoiceId Start(const std::shared_ptr<const AudioClip>&, float, bool, VoiceKind) override { return NextVoiceId(); }
    void Pause(VoiceId) override {}
    void Resume(VoiceId) override {}
    void Stop(VoiceId) override {}
    void SetVolume(VoiceId, float) override {}
    bool Ended(VoiceId) const override { return false; }
};

}  // namespace engine::detail
