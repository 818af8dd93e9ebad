#include "call/CameraManager.h"

#include "catalog/Character.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <utility>

namespace {

const engine::ComponentRegistration<CameraManager> kRegistration("CameraManager", [](auto&) {});

enum class Move { Back, Forward };

engine::Transform* MainCameraTransform() {
    engine::Camera* camera = engine::Camera::Main();
    return camera ? &camera->GetTransform() : nullptr;
}

// Whether the camera has still to go on towards the target: a move back runs while it is in
// front of the target (greater z), a move forward while it is behind it.
bool Ahead(Move move, float z, float targetZ) { return move == Move::Back ? z > targetZ : z < targetZ; }

// One camera move: after the delay (w), each frame one thirtieth of the way from where the camera
// then is towards (x, y, z), and one thirtieth of the turn towards `rotate` unless it is all
// zero. The forward move measures its turn from the x angle less 360 degrees.
engine::Routine MoveCamera(engine::Vector4 delay, engine::Vector3 rotate, Move move) {
    co_await engine::WaitSeconds(delay.w);
    engine::Transform* camera = MainCameraTransform();
    if (!camera) co_return;
    engine::Handle<engine::Transform> transform(camera);
    const engine::Vector3 target{delay.x, delay.y, delay.z};
    const engine::Vector3 step = (transform->LocalPosition() - target) / CameraManager::_zoomInOutFrame;
    const bool turns = !(rotate == engine::Vector3{});
    engine::Vector3 turn;
    if (turns) {
        engine::Vector3 angles = transform->LocalEulerAngles();
        if (move == Move::Forward) angles.x -= 360;
        turn = (angles - rotate) / CameraManager::_zoomInOutFrame;
    }
    while (transform && Ahead(move, transform->LocalPosition().z, target.z)) {
        const engine::Vector3 before = transform->LocalPosition();
        transform->SetLocalPosition(before - step);
        if (turns) transform->Rotate(-turn, engine::Space::Self);
        // A step too small to change the position would never arrive.
        if (transform->LocalPosition() == before) break;
        co_await engine::NextFrame();
    }
}

}  // namespace

void CameraManager::PlayContents(Character& character, std::function<void(bool)> endCallback) {
    _cameraData.Reset();
    _character = &character;
    _endCallback = std::move(endCallback);
    engine::GameObject* object = character.CharacterObject();
    SetCameraData(object ? object->GetComponent<CameraData>() : nullptr);
    StartRoutine(PlayScene(object, character.BackgroundObject()));
}

engine::Routine CameraManager::PlayScene(engine::Handle<engine::GameObject> character,
                                         engine::Handle<engine::GameObject> background) {
    if (character) character->SetActive(true);
    if (background) background->SetActive(true);
    engine::Animation* animation = character ? character->GetComponentInChildren<engine::Animation>() : nullptr;
    engine::AudioSource* audio = character ? character->GetComponentInChildren<engine::AudioSource>() : nullptr;
    if (!animation || !audio) {
        OnEndCallback(false);
        co_return;
    }
    animation->Stop();
    audio->Stop();
    double playTime = animation->Clip() ? animation->Clip()->Length() : 0;

    Reset();
    SetPosition(_initPosition);
    audio->Play();
    animation->Play();

    // The cues as they are now: a later SetCameraData does not change a running scene.
    const std::vector<CameraInfo> cues = _cameraInfoList;
    const std::vector<engine::Vector4> zoomOut = _zoomOutList;
    const std::vector<engine::Vector4> zoomIn = _zoomInList;
    for (std::size_t i = 0; i < cues.size(); ++i) {
        if (zoomOut[i].w > 0) {
            co_await MoveCamera(zoomOut[i], cues[i]._zoomOutRotate, Move::Back);
            playTime -= zoomOut[i].w;
        }
        if (zoomIn[i].w > 0) StartRoutine(MoveCamera(zoomIn[i], cues[i]._zoomInRotate, Move::Forward));
    }
    co_await engine::WaitSeconds(playTime);
    OnEndCallback(true);
}

void CameraManager::StopContents() {
    StopAllRoutines();
    _endCallback = nullptr;
    _character = nullptr;
    _cameraData.Reset();
    _cameraInfoList.clear();
    _zoomOutList.clear();
    _zoomInList.clear();
}

void CameraManager::Reset() {
    if (engine::Transform* camera = MainCameraTransform()) {
        camera->SetLocalPosition(_defaultPosition);
        camera->SetLocalEulerAngles(_defaultRotation);
    }
    _cameraData.Reset();
}

void CameraManager::SetCameraData(CameraData* cameraData) {
    _initPosition = _defaultPosition;
    _cameraInfoList.clear();
    _zoomOutList.clear();
    _zoomInList.clear();
    _cameraData = cameraData;
    if (!cameraData) return;
    _cameraInfoList = cameraData->_cameraInfoList;
    if (_cameraInfoList.empty()) return;
    _initPosition = _cameraInfoList.front()._position;
    for (const CameraInfo& info : _cameraInfoList) {
        _zoomOutList.push_back(info._zoomOutDelay);
        _zoomInList.push_back(info._zoomInDelay);
    }
}

void CameraManager::SetPosition(std::optional<engine::Vector3> position) {
    if (!position) return;
    if (engine::Transform* camera = MainCameraTransform()) camera->SetLocalPosition(*position);
}

void CameraManager::OnEndCallback(bool success) {
    if (_endCallback) std::exchange(_endCallback, nullptr)(success);
}
