#pragma once
// The call backgrounds: simple scenery drawn by the kit (a park, a town, a beach, a room; by
// day, at sunset or at night depending on the variant) and the background object's template,
// one large sprite far behind the character that fills the camera's view even from the
// farthest camera cue.
#include "Image.h"
#include "Random.h"

#include <string>

namespace contentkit {

Image ScenePicture(const std::string& name, int variant, Random& random);

// `assetPath`: the background's asset path ("Contents/Background/park/1"); its picture is
// "<assetPath>/scenery".
std::string MakeBackgroundTemplate(const std::string& name, int variant, const std::string& assetPath);

constexpr const char* kSceneryPicture = "scenery";

}  // namespace contentkit
