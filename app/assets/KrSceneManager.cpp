/*
 * Keeps a table from slot to scene record and turns calls on a slot into work on the engine's
 * scene, which is looked up by name each time rather than held. LoadSceneAsync fills the slot at
 * once, while the scene itself arrives later through ResourceManager; until then, record methods
 * that need the scene log an error and stop. InitializeScene has to follow the load, because it
 * finds the lighting component that later activations reapply.
 */
#include "assets/KrSceneManager.h"

#include "assets/ResourceManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

bool KrSceneManager::IsSceneLoaded(const std::string& sceneName) {
    const engine::Scene* scene = engine::Scenes().GetSceneByName(sceneName);
    return scene && scene->IsLoaded();
}

engine::Scene* KrSceneManager::KrSceneData::LoadedScene() const {
    engine::Scene* scene = engine::Scenes().GetSceneByName(_sceneName);
    if (scene && scene->IsLoaded()) return scene;
    engine::log::Error("Loading is not complete yet");
    return nullptr;
}

void KrSceneManager::KrSceneData::Initialize() {
    engine::Scene* scene = LoadedScene();
    if (!scene) return;
    for (engine::GameObject* root : scene->RootObjects())
        if (SaveSceneLighting* lighting = root->GetComponent<SaveSceneLighting>()) {
            _saveSceneLighting = lighting;
            ApplyLightingSetting();
            return;
        }
}

void KrSceneManager::KrSceneData::ApplyLightingSetting() {
    // Empty until Initialize has found a component, so activating a scene before that switches its
    // objects but not its lighting.
    if (SaveSceneLighting* lighting = _saveSceneLighting.Get())
        lighting->ApplyLightingSetting(ResourceManager::GetSceneAssetName(_sceneType, _sceneName, false), _sceneName);
}

void KrSceneManager::KrSceneData::SetActiveScene(bool active) {
    // Recorded before the lookup, so IsActive gives the requested state even when the scene is not
    // loaded and no object was switched.
    _active = active;
    engine::Scene* scene = LoadedScene();
    if (!scene) return;
    const std::string tag = ToString(_sceneType);
    for (engine::GameObject* root : scene->RootObjects())
        if (root->CompareTag(tag)) root->SetActive(active);
    if (active) ApplyLightingSetting();
}

engine::GameObject* KrSceneManager::KrSceneData::FindSceneObject(const std::string& objectName) const {
    if (objectName.empty()) return nullptr;
    engine::Scene* scene = LoadedScene();
    return scene ? scene->FindDescendant(objectName) : nullptr;
}

void KrSceneManager::KrSceneData::UnLoadScene() {
    if (!_isAdditive) return;
    if (!LoadedScene()) return;
    // Assets are freed by their last holder; unloading the scene lets go of its objects.
    engine::Scenes().UnloadScene(_sceneName);
}

int KrSceneManager::LoadSceneAsync(const std::string& sceneName, SceneType sceneType, const SceneLoadOptions& options,
                                   LoadAsset::SceneAsyncLoadDelegate callBack) {
    // Only the records are forgotten here; no unload is called for them. The slot lookup below
    // then finds nothing, so even a scene of the same name is loaded again.
    if (!options.additive) _loadedSceneDic.clear();
    if (KrSceneData* taken = GetSceneData(sceneType)) {
        // callBack is not called in this case; the invalid id is the caller's sign that no load
        // was started.
        if (taken->GetSceneName() == sceneName) {
            SetActiveScene(sceneType, true);
            return ResourceManager::_invalidAsyncID;
        }
        engine::log::Error("already Load Scene    type :{0}", ToString(sceneType));
        // This erases the slot, so `taken` dangles from here on and must not be used.
        UnLoadScene(sceneType);
    }
    // Runs before the new record goes in, so the scene about to load is not switched off with the
    // others.
    if (options.additive && options.disable) DiableAllLoadedScene();
    _loadedSceneDic.insert_or_assign(sceneType, KrSceneData(sceneName, sceneType, options.additive));
    return ResourceManager::Instance().LoadSceneAsync(sceneName, sceneType, options.additive, std::move(callBack));
}

KrSceneManager::KrSceneData* KrSceneManager::GetSceneData(SceneType sceneType) {
    auto found = _loadedSceneDic.find(sceneType);
    return found == _loadedSceneDic.end() ? nullptr : &found->second;
}

void KrSceneManager::UnLoadScene(SceneType sceneType) {
    if (KrSceneData* data = GetSceneData(sceneType)) data->UnLoadScene();
    RemoveScene(sceneType);
}

void KrSceneManager::RemoveScene(SceneType sceneType) { _loadedSceneDic.erase(sceneType); }

void KrSceneManager::SetActiveScene(SceneType sceneType, bool active) {
    KrSceneData* data = GetSceneData(sceneType);
    // A request for the state already recorded ends here, without touching objects or lighting.
    if (data && data->IsActive() != active) data->SetActiveScene(active);
}

void KrSceneManager::DiableAllLoadedScene() {
    for (auto& [type, data] : _loadedSceneDic)
        if (data.IsActive()) data.SetActiveScene(false);
}

void KrSceneManager::InitializeScene(SceneType sceneType) {
    if (KrSceneData* data = GetSceneData(sceneType)) data->Initialize();
}

engine::GameObject* KrSceneManager::FindSceneObject(SceneType sceneType, const std::string& objectName) {
    KrSceneData* data = GetSceneData(sceneType);
    return data ? data->FindSceneObject(objectName) : nullptr;
}
