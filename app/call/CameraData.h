#pragma once
// The camera cues of a call, carried by its character object.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <vector>

// One cue: where the scene starts, and a move back and a move forward with their delays (w) and
// the angles to turn towards (all zero: no turn).
struct CameraInfo {
    engine::Vector3 _position;
    engine::Vector4 _zoomOutDelay;
    engine::Vector3 _zoomOutRotate;
    engine::Vector4 _zoomInDelay;
    engine::Vector3 _zoomInRotate;
};

class CameraData : public engine::Component {
public:
    std::vector<CameraInfo> _cameraInfoList;
};
