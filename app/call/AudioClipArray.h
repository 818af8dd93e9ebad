#pragma once
// The sounds of one keypad keyboard, one per key in key order (a template record with the
// field "map", a list of audio clip references).
#include "engine/audio/AudioClip.h"

#include <memory>
#include <vector>

struct AudioClipArray {
    std::vector<std::shared_ptr<const engine::AudioClip>> map;
};
