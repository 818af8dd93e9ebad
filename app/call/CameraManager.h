#pragma once
// The camera choreography of a call: places the main camera, starts the character's animation
// and voice together, runs the content's camera cues (timed moves back and forward, with
// optional turns, each in 30 frames) and reports the end once the clip's time has passed.
// A long-lived object that survives scene loads. Main thread only.
//
// A scene runs until its end callback has been told, or until StopContents stops every routine
// (the callback is then never told). The camera keeps its last place until the next Reset.
#include "call/CameraData.h"
#include "core/SingletonGameObject.h"

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/scene/Object.h"

#include <functional>
#include <optional>
#include <vector>

class Character;

class CameraManager : public SingletonGameObject<CameraManager> {
public:
    // The camera's home.
    static inline engine::Vector3 _defaultPosition{0, 6.5f, -10};
    static inline engine::Vector3 _defaultRotation{6, 0, 0};
    // Frames a camera move takes.
    static constexpr float _zoomInOutFrame = 30;

    // Starts the scene of a call whose character object is loaded: endCallback(true) at its end,
    // endCallback(false) at once when the object lacks its animation or its audio source.
    void PlayContents(Character& character, std::function<void(bool)> endCallback);
    // Stops every routine and forgets the callback and the cues.
    void StopContents();
    // The main camera at home; the cues object forgotten.
    void Reset();
    // Takes the cues of a scene (none: the camera starts at home and does not move).
    void SetCameraData(CameraData* cameraData);
    // Puts the main camera at `position` when one is given.
    void SetPosition(std::optional<engine::Vector3> position);
    // Tells the end callback once and forgets it.
    void OnEndCallback(bool success);

private:
    engine::Routine PlayScene(engine::Handle<engine::GameObject> character, engine::Handle<engine::GameObject> background);

    engine::Handle<CameraData> _cameraData;
    std::vector<CameraInfo> _cameraInfoList;
    Character* _character = nullptr;
    std::optional<engine::Vector3> _initPosition;
    std::vector<engine::Vector4> _zoomOutList;
    std::vector<engine::Vector4> _zoomInList;
    std::function<void(bool)> _endCallback;
};
