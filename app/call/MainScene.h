#pragma once
// The main scene: loading the scene "Main" builds the main camera, the parents a call's
// character and background are placed under, the click sound and the main screen's canvas
// "MainCanvas" (the template "UI/Main/MainCanvas" with its controller Main).
namespace engine {
class SceneManager;
}

void RegisterMainScene(engine::SceneManager& scenes);
