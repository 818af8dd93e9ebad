#pragma once
// Plays audio clips on its object. Registered as "AudioSource" (fields "clip", "volume", "loop",
// "playOnAwake"); main thread only.
// (Playback is being added; the fields are the stable part.)
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
};

}  // namespace engine
