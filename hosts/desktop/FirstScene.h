#pragma once
// The scene the application starts in: it holds the application root object and the boot's
// screen (IntroManager), which ends by loading the main scene.
#include "engine/scene/SceneManager.h"

inline constexpr const char* kFirstSceneName = "Intro";

void RegisterFirstScene(engine::SceneManager& scenes);
