#pragma once
// The animation clip of a call (".anim" JSON: {"length", "tracks": [{"path", "property",
// "keys": [{"time", "value"}]}]}): the body bobs, the right arm waves hello and goodbye, the
// left arm swings, the eyes blink and the mouth talks wherever the voice is loud.
#include "Audio.h"
#include "Random.h"

#include <string>

namespace contentkit {

// `assetPath`: the call's asset path; the sprite keys name its pictures below it
// ("<assetPath>/eye_open"). `voice` is as long as the clip.
std::string MakeCharacterClip(const std::string& assetPath, const Pcm& voice, Random& random);

}  // namespace contentkit
