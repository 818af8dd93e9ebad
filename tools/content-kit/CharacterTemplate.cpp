/*
 * Builds the JSON object tree of a call's character: small helpers make the transform, sprite and
 * part objects, and MakeCharacterTemplate nests them under a root that carries the call's
 * settings, camera cues, clip and voice. The object names have to agree with the paths in
 * CharacterLayout.h, because the clip finds the parts it moves by those paths. Positions are
 * relative to the parent object, so whatever hangs below the body moves with it.
 */
#include "CharacterTemplate.h"

#include "CharacterLayout.h"
#include "ContentPaths.h"

#include <nlohmann/json.hpp>

namespace contentkit {
namespace {

using Json = nlohmann::ordered_json;

template <std::size_t N>
Json Numbers(const std::array<double, N>& values) {
    Json list = Json::array();
    for (double value : values) list.push_back(value);
    return list;
}

// The angle is in degrees about z; "euler" is left out when it is 0.
Json Transform(double x, double y, double z, double angle = 0) {
    Json transform = {{"position", Json::array({x, y, z})}};
    if (angle != 0) transform["euler"] = Json::array({0, 0, angle});
    return transform;
}

// Width and height are in scene units and should keep the picture's ratio: the mouth's 120 x 90
// pixels go with 1.5 x 1.125.
Json Sprite(const std::string& picture, double width, double height, int sortingOrder) {
    return Json{{"type", "SpriteRenderer"},
                {"fields",
                 {{"sprite", {{"asset", picture}}},
                  {"size", {{"vector2", Json::array({width, height})}}},
                  {"sortingOrder", sortingOrder}}}};
}

// The sprite is the part's one component, and "children" is left out when there are none.
Json Part(const std::string& name, Json transform, Json sprite, Json children = Json::array()) {
    Json part = {{"name", name}, {"transform", std::move(transform)}, {"components", Json::array({std::move(sprite)})}};
    if (!children.empty()) part["children"] = std::move(children);
    return part;
}

// An arm turns about its shoulder: the shoulder object is the pivot, the picture hangs below it.
Json Arm(const std::string& name, const std::string& picture, double side) {
    // The clip turns this outer object, so it takes the name ArmL or ArmR. With side -1 it sits at
    // x -2.55 with an angle of -25, the value at which the clip's left arm track starts; a
    // different angle here would make the arm jump when the clip begins.
    return Json{{"name", name},
                {"transform", Transform(side * 2.55, -0.3, 0.05, side * layout::kArmRestAngle)},
                {"children", Json::array({Part("Arm", Transform(0, -1.0, 0), Sprite(picture, 0.9, 2.25, -1))})}};
}

// The keys are the field names of the camera component's records, so they must match that
// component and not the members of Cue.
Json CueRecord(const Cue& cue) {
    return Json{{"record",
                 {{"_position", {{"vector3", Numbers(cue.position)}}},
                  {"_zoomOutDelay", {{"vector4", Numbers(cue.zoomOutDelay)}}},
                  {"_zoomOutRotate", {{"vector3", Numbers(cue.zoomOutRotate)}}},
                  {"_zoomInDelay", {{"vector4", Numbers(cue.zoomInDelay)}}},
                  {"_zoomInRotate", {{"vector3", Numbers(cue.zoomInRotate)}}}}}};
}

}  // namespace

std::string MakeCharacterTemplate(const CallPlan& call, const std::vector<Cue>& cues) {
    const std::string base = CallAssetPath(call.id) + "/";
    auto picture = [&](const char* name) { return base + name; };

    Json cueList = Json::array();
    for (const Cue& cue : cues) cueList.push_back(CueRecord(cue));
    // The clip and the voice are both set not to start by themselves and not to loop.
    Json components = Json::array({
        Json{{"type", "DalboContentsInfo"},
             {"fields", {{"_backgroundName", call.backgroundName}, {"_randomMax", call.randomMax}, {"_useZoom", call.useZoom}}}},
        Json{{"type", "CameraData"}, {"fields", {{"_cameraInfoList", std::move(cueList)}}}},
        Json{{"type", "Animation"},
             {"fields", {{"clip", {{"asset", picture(layout::kClip)}}}, {"playAutomatically", false}, {"loop", false}}}},
        Json{{"type", "AudioSource"},
             {"fields", {{"clip", {{"asset", picture(layout::kVoice)}}}, {"volume", 1}, {"loop", false}, {"playOnAwake", false}}}},
    });

    const auto& [bodyX, bodyY, bodyZ] = layout::kBodyPosition;
    // The face sits at z -0.05, on the camera's side of the body, and the arms at 0.05 behind it;
    // the sorting orders 2, 0 and -1 follow the same layering. Eyes open and mouth closed is how
    // the character looks before the clip plays.
    Json face = Json::array({
        Part("EyeL", Transform(-0.95, 0.55, -0.05), Sprite(picture(layout::kEyeOpen), 1.1, 1.1, 2)),
        Part("EyeR", Transform(0.95, 0.55, -0.05), Sprite(picture(layout::kEyeOpen), 1.1, 1.1, 2)),
        Part("Mouth", Transform(0, -0.75, -0.05), Sprite(picture(layout::kMouthClosed), 1.5, 1.125, 2)),
        Arm("ArmL", picture(layout::kArmPicture), -1),
        Arm("ArmR", picture(layout::kArmPicture), 1),
    });
    // The feet are siblings of the body, not children, so they stay on the ground while the body
    // bobs with its face and arms.
    Json children = Json::array({
        Part("Body", Transform(bodyX, bodyY, bodyZ), Sprite(picture(layout::kBodyPicture), 6, 6, 0), std::move(face)),
        Part("FootL", Transform(-1.2, 0.45, 0.05), Sprite(picture(layout::kFootPicture), 1.5, 1.0, -1)),
        Part("FootR", Transform(1.2, 0.45, 0.05), Sprite(picture(layout::kFootPicture), 1.5, 1.0, -1)),
    });
    // The clip's paths start below the root, so the call's id as its name does not affect them.
    Json root = {{"name", call.id},
                 {"transform", Transform(0, 0, 0)},
                 {"components", std::move(components)},
                 {"children", std::move(children)}};
    return root.dump(1) + "\n";
}

}  // namespace contentkit
