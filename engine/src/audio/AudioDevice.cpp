/*
 * Owns the process's one mixer output and chooses where sounds go: to the mixer while it is open,
 * else to the silent output. OpenAudioDevice tries again when called after a failure, but only the
 * first failure is logged.
 */
#include "engine/audio/AudioDevice.h"

#include "MixerOutput.h"
#include "SilentOutput.h"
#include "engine/core/Log.h"

#include <atomic>

namespace engine {
namespace {

std::unique_ptr<detail::MixerOutput> mixer;
detail::SilentOutput silent;
bool failureLogged = false;

}  // namespace

bool OpenAudioDevice() {
    if (mixer) return true;
    std::string error;
    mixer = detail::MixerOutput::Open(error);
    if (mixer) return true;
    if (!failureLogged) {
        failureLogged = true;
        log::Warning("Sound is off: {0}. Sounds play silently (set SDL_AUDIODRIVER=dummy on machines without a sound card)",
                     error);
    }
    return false;
}

void CloseAudioDevice() { mixer.reset(); }

bool AudioDeviceIsOpen() { return mixer != nullptr; }

namespace detail {

VoiceId NextVoiceId() {
    static std::atomic<VoiceId> next{0};
    // Incrementing first makes 1 the first id and leaves 0 to mean no voice.
    return ++next;
}

AudioOutput& CurrentAudioOutput() {
    if (mixer) return *mixer;
    return silent;
}

}  // namespace detail
}  // namespace engine
