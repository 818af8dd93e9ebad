#pragma once
// The scene front end: loads scenes from asset bundles into named slots (one scene per slot),
// switches additive scenes on and off by the tags of their root objects (the slot's name) and
// puts back their baked lighting. The slot table is class-level. Main thread only.
#include "assets/LoadAsset.h"
#include "assets/SceneType.h"
#include "assets/SaveSceneLighting.h"

#include "engine/scene/Object.h"

#include <map>
#include <string>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class KrSceneManager {
public:
    // One scene in a slot.
    class KrSceneData {
    public:
        KrSceneData(std::string sceneName, SceneType sceneType, bool isAdditive)
            : _sceneName(std::move(sceneName)), _sceneType(sceneType), _isAdditive(isAdditive) {}

        const std::string& GetSceneName() const { return _sceneName; }
        SceneType GetSceneType() const { return _sceneType; }
        bool IsAdditive() const { return _isAdditive; }
        bool IsActive() const { return _active; }

        // Finds the scene's SaveSceneLighting (on the first root that has one) and applies it.
        void Initialize();
        void ApplyLightingSetting();
        // Switches the root objects tagged with the slot's name; switching on restores the
        // lighting.
        void SetActiveScene(bool active);
        // The first object of that name, depth-first over the roots (each before its
        // children); none for "" and while the scene is not loaded.
        engine::GameObject* FindSceneObject(const std::string& objectName) const;
        // Unloads an additive scene.
        void UnLoadScene();

    private:
        // The engine's scene of this name once it is loaded; logs "Loading is not complete
        // yet" and answers none before.
        engine::Scene* LoadedScene() const;

        std::string _sceneName;
        SceneType _sceneType;
        bool _isAdditive;
        bool _active = true;
        engine::Handle<SaveSceneLighting> _saveSceneLighting;
    };

    struct SceneLoadOptions {
        // Loaded beside the scenes already there, which a load without it forgets first.
        bool additive = false;
        // With `additive`: the other scenes are switched off.
        bool disable = false;
    };
    // A slot holding the same scene is only switched on (-1, nothing loaded); one holding
    // another scene is unloaded first.
    static int LoadSceneAsync(const std::string& sceneName, SceneType sceneType, const SceneLoadOptions& options,
                              LoadAsset::SceneAsyncLoadDelegate callBack);
    static KrSceneData* GetSceneData(SceneType sceneType);
    static void UnLoadScene(SceneType sceneType);
    static void RemoveScene(SceneType sceneType);
    static void SetActiveScene(SceneType sceneType, bool active);
    static void DiableAllLoadedScene();
    static void InitializeScene(SceneType sceneType);
    static engine::GameObject* FindSceneObject(SceneType sceneType, const std::string& objectName);

    // Does the engine report the scene of that name as loaded?
    static bool IsSceneLoaded(const std::string& sceneName);

private:
    static inline std::map<SceneType, KrSceneData> _loadedSceneDic;
};
