/*
 * Carries out the parts of a load request that need no asset type: its naming, its release and the
 * scene load. The scene routine waits frame by frame for the engine, fills in lightmaps, marks the
 * request done and then reports the scene name. CanRelease waits for the done flag, so a path that
 * ends with the request still alive has to set it; Release clears it again.
 */
#include "assets/LoadAsset.h"

#include "assets/AssetText.h"
#include "assets/KrSceneManager.h"
#include "assets/ResourceManager.h"
#include "assets/SaveSceneLighting.h"

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneLighting.h"
#include "engine/scene/SceneManager.h"

#include <vector>

namespace {
// The scene's lightmaps come from their own bundles beside the scene's: every slot of the
// current lighting that has no colour map gets the texture of its number.
void RestoreLightmaps(const std::string& assetName, const std::string& sceneName) {
    // Cuts off the file name and keeps the slash: "scenes/main.movra" gives "scenes/".
    const std::string directory = KrAssetBundle::ReplaceAll(assetName, KrAssetBundle::FileNameOf(assetName), "");
    const std::string scene = KrAssetBundle::ToLowerInvariant(sceneName);
    // Works on a copy; the filled slots take effect when the list is assigned back below.
    std::vector<engine::LightmapData> lightmaps = engine::SceneLighting::Current().lightmaps;
    for (std::size_t i = 0; i < lightmaps.size(); ++i) {
        std::shared_ptr<engine::Texture> texture =
            ResourceManager::Instance().LoadResource<engine::Texture>(SaveSceneLighting::GetLightmapPath(directory, scene, i));
        if (!lightmaps[i].lightmapColor) lightmaps[i].lightmapColor = std::move(texture);
    }
    engine::SceneLighting::Current().lightmaps = std::move(lightmaps);
}
}  // namespace

void LoadAsset::SetAssetName(std::string assetName, std::string assetBundleName, const ReleaseRules& rules) {
    _assetName = std::move(assetName);
    _assetBundleName = std::move(assetBundleName);
    _notRelease = rules.notRelease;
    _isAssetBundle = rules.isAssetBundle;
    engine::log::Info("SetAssetName _assetName:{0}, _assetBundleName: {1}, _notRelease: {2}", _assetName,
                      _assetBundleName, _notRelease);
}

bool LoadAsset::CanRelease() const {
    if (!_isDone) return false;
    if (_useObjectRef) return _objectRefCount == 0;
    // After SetDelayRelease(2), two UpdateDelayRelease calls bring the count to 0 and the request
    // can go, unless notRelease is set.
    return !_notRelease && _delayRelease <= 0;
}

void LoadAsset::Release() {
    // Runs before _keptObject is let go, since the bundle can only unload objects that still
    // exist. The flag is cleared next, so a second Release does not give the same reference back
    // twice.
    if (_isAssetBundle && _holdsBundleReference) KrAssetBundle::AssetBundleLoader::UnLoadAsset(_assetBundleName, _useObjectRef);
    _holdsBundleReference = false;
    _keptObject.reset();
    _isDone = false;
}

void LoadAsset::LogWrongResourceType(UseResourceType resourceType) {
    engine::log::Error("wrong UseResourceType    type:{0}",
                       resourceType == UseResourceType::EditorResource ? "EditorResource" : "AssetBundle");
}

engine::Routine LoadAsset::LoadSceneAsync(engine::Handle<LoadAsset> self, UseResourceType resourceType,
                                          std::string sceneName, SceneType, bool additive,
                                          SceneAsyncLoadDelegate callBack) {
    std::shared_ptr<KrAssetBundle::LoadSceneOperation_AssetBundle> operation;
    if (resourceType == UseResourceType::AssetBundle) {
        operation = KrAssetBundle::AssetBundleLoader::LoadSceneAsync(self->_assetBundleName, self->_assetName,
                                                                     sceneName, additive);
        if (!operation)
            engine::log::Error("LoadSceneOperation_AssetBundle is null        assetbundleName :{0}    AssetName:{1}",
                               self->_assetBundleName, self->_assetName);
    } else {
        LogWrongResourceType(resourceType);
    }

    bool loaded = false;
    if (operation) {
        self->_pathKey = operation->GetPathKey();
        // The engine reports the scene loaded when its load is done; a failed load ends the
        // wait too, since that scene never comes.
        while (!operation->IsDone()) co_await engine::NextFrame();
        // The request may have been destroyed during the wait, so nothing of it may be touched
        // before this check; callBack is not called then.
        if (!self) co_return;
        loaded = !operation->Failed() && KrSceneManager::IsSceneLoaded(sceneName);
    }
    if (self->_cancel) {
        // SetCancel only sets a flag and the load runs on, so a scene that arrived anyway is
        // unloaded here.
        if (loaded) engine::Scenes().UnloadScene(sceneName);
        self->_isDone = true;
        co_return;
    }
    // Comes before the callback, so the caller hears of a loaded scene after its lightmaps are
    // assigned.
    if (loaded) RestoreLightmaps(self->_assetName, sceneName);
    self->_isDone = true;
    SceneAsyncLoadDelegate callback = std::move(callBack);
    callBack = nullptr;
    if (callback) callback(sceneName);
}
