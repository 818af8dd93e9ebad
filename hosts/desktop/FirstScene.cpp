/*
 * Gives the scene manager a builder that creates the root object in the scene it receives, sets
 * its component's frame rate and resource fields, then builds the intro screen.
 */
#include "FirstScene.h"

#include "boot/IntroScene.h"
#include "core/DalboVx.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

void RegisterFirstScene(engine::SceneManager& scenes) {
    scenes.RegisterBuilder(kFirstSceneName, [](engine::Scene& scene) {
        engine::GameObject& root = engine::GameObject::Create("DalboVx", scene);
        DalboVx& dalbo = root.AddComponent<DalboVx>();
        dalbo._controllFrameRate = true;
        dalbo._targetFrameRate = 60;
        dalbo._resourceType = UseResourceType::AssetBundle;
        BuildIntroScreen();
    });
}
