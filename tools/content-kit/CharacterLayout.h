#pragma once
// How a call's character object is built: its parts (object paths from the root), their
// pictures (asset paths below the call's own, without extension) and where they sit. The
// template and the clip both follow it.
#include <array>

namespace contentkit::layout {

constexpr const char* kBody = "Body";
constexpr const char* kEyeL = "Body/EyeL";
constexpr const char* kEyeR = "Body/EyeR";
constexpr const char* kMouth = "Body/Mouth";
constexpr const char* kArmL = "Body/ArmL";
constexpr const char* kArmR = "Body/ArmR";

constexpr const char* kBodyPicture = "body";
constexpr const char* kEyeOpen = "eye_open";
constexpr const char* kEyeClosed = "eye_closed";
constexpr const char* kMouthOpen = "mouth_open";
constexpr const char* kMouthClosed = "mouth_closed";
constexpr const char* kArmPicture = "arm";
constexpr const char* kFootPicture = "foot";
constexpr const char* kClip = "talk";
constexpr const char* kVoice = "voice";

// Scene units; the character stands at its root, the camera looks at it from 20 units away.
constexpr std::array<double, 3> kBodyPosition = {0, 3.4, 0};
constexpr double kBobHeight = 0.2;
constexpr double kArmRestAngle = 25;  // degrees about z, the right arm; the left one mirrored

}  // namespace contentkit::layout
