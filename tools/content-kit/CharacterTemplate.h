#pragma once
// The character object of a call as a template (resources/templates/README.md format): the
// root carries DalboContentsInfo, CameraData, Animation (the clip) and AudioSource (the
// voice); the body, eyes, mouth, arms and feet are children with SpriteRenderers. Every
// picture, the clip and the voice are asset references below the call's asset path, so they
// resolve in the call's own bundle.
#include "CameraCues.h"
#include "Plan.h"

#include <string>
#include <vector>

namespace contentkit {

std::string MakeCharacterTemplate(const CallPlan& call, const std::vector<Cue>& cues);

}  // namespace contentkit
