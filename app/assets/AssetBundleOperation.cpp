#include "assets/AssetBundleOperation.h"

#include "assets/AssetBundleLoader.h"
#include "assets/AssetText.h"
#include "assets/LoadedAssetBundle.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/ResourcesFolder.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace KrAssetBundle {

void AssetBundleOperation::Error(const std::string& message) {
    _error = true;
    engine::log::Error("{0}", message);
}

bool AssetLoadOperationBase::IsDone() const {
    if (_error) return true;
    if (_async) return _request && _request->IsDone();
    return static_cast<bool>(_object);
}

namespace {
// Asset names made from a scene's name have two slashes in a row ("scenes//main/..."); bundles
// are packed from folders, where that is one step, so such a name is looked up as the folder
// path it stands for when the bundle has no asset of the exact name.
std::string NameInBundle(const engine::AssetBundle& bundle, const std::string& assetName) {
    return bundle.Contains(assetName) ? assetName : CollapseSlashes(assetName);
}
}  // namespace

bool LoadAssetOperation_AssetBundle::Update() {
    LoadedAssetBundle* loaded = AssetBundleLoader::GetLoadedAssetBundleCheckDependencyLoaded(_assetBundleKey);
    if (!loaded) return true;
    const std::shared_ptr<engine::AssetBundle>& bundle = loaded->GetAssetBundle();
    if (!bundle) {
        Error(fmt::format("AssetBundle is null   AssetName:{0}   AssetBundleName :{1}", _assetName, _assetBundleKey));
    } else if (_async) {
        if (_request) return false;
        _request = bundle->LoadAssetAsync(NameInBundle(*bundle, _assetName), _type);
        if (!_request)
            Error(fmt::format("AssetBundleRequest is null     AssetName:{0}   AssetBundleName :{1}    Type :{2}", _assetName,
                              _assetBundleKey, engine::TypeName(_type)));
    } else {
        if (_object) return false;
        _object = bundle->LoadAsset(NameInBundle(*bundle, _assetName), _type).asset;
        if (!_object)
            Error(fmt::format("Asset Object Is null     AssetName:{0}   AssetBundleName :{1}    Type :{2}", _assetName,
                              _assetBundleKey, engine::TypeName(_type)));
    }
    return false;
}

bool LoadAssetOperation_Resource::Update() {
    if (_request || _error) return false;
    if (engine::ResourcesFolder* resources = engine::BuiltinResources())
        _request = resources->LoadAsync(_assetName, _type);
    if (!_request)
        Error(fmt::format("AssetBundleRequest is null AssetName:{0}  AssetBundleName :{1}    Type :{2}", _assetName,
                          _assetBundleKey, engine::TypeName(_type)));
    return false;
}

bool LoadSceneOperation_AssetBundle::Update() {
    LoadedAssetBundle* loaded = AssetBundleLoader::GetLoadedAssetBundleCheckDependencyLoaded(_assetBundleKey);
    if (!loaded) return true;
    const std::shared_ptr<engine::AssetBundle>& bundle = loaded->GetAssetBundle();
    if (!bundle) {
        Error(fmt::format("AssetBundle is null   AssetName:{0}   AssetBundleName :{1}", _assetName, _assetBundleKey));
        return false;
    }
    if (_request) return false;
    if (!RegisterScene(*bundle)) {
        Error(fmt::format("AsyncOperation is null     AssetName:{0}   AssetBundleName :{1}", _assetName, _assetBundleKey));
        return false;
    }
    _request = engine::Scenes().LoadScene(_sceneName,
                                          _isAdditive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single);
    return false;
}

bool LoadSceneOperation_AssetBundle::IsDone() const { return _error || (_request && _request->IsDone()); }

// A scene bundle carries its scenes as ".movra" templates named after the scene (the letters
// lower-cased when packed); the engine loads a scene by name, so the template found is
// registered as the builder of that name.
bool LoadSceneOperation_AssetBundle::RegisterScene(engine::AssetBundle& bundle) const {
    const std::string wanted = ToLowerInvariant(_sceneName) + ".movra";
    for (const engine::BundleAssetInfo& info : bundle.Assets()) {
        if (info.kind != engine::AssetKind::Scene || ToLowerInvariant(FileNameOf(info.name)) != wanted) continue;
        std::shared_ptr<engine::TemplateAsset> scene = bundle.LoadAsset(info.name, engine::AssetType::Template).asset.As<engine::TemplateAsset>();
        if (!scene) return false;
        engine::Scenes().RegisterBuilder(_sceneName, [scene](engine::Scene&) { scene->Instantiate(nullptr); });
        return true;
    }
    return false;
}

}  // namespace KrAssetBundle
