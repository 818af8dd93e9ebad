#pragma once
// One asset load request: a component on its own scene object "LoadAsset" under the asset
// manager's object. It names the asset and its bundle, runs the load (a routine hosted by the
// manager, or synchronously), and is released by the manager once done: releasing a bundle
// request drops the one bundle reference its load took. Main thread only.
//
// Release rules (CanRelease): done, and then for an object-reference request only after
// ReleaseObjectRef(), otherwise only while not marked notRelease and once the delay (in
// manager passes) has run out.
#include "assets/AssetBundleLoader.h"
#include "assets/AssetHandOver.h"
#include "assets/AssetLoadOptions.h"
#include "assets/AssetTraits.h"
#include "assets/SceneType.h"
#include "core/DalboVx.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

class LoadAsset : public engine::Component {
public:
    template <class T>
    using AssetAsyncLoadDelegate = std::function<void(KrAssetBundle::Result<T> resource)>;
    template <class T>
    using AssetAsyncLoadParameterDelegate = std::function<void(KrAssetBundle::Result<T> resource, int parameter)>;
    using SceneAsyncLoadDelegate = std::function<void(const std::string& sceneName)>;

    // What the manager's release of a request does.
    struct ReleaseRules {
        // Kept until ReleasePreLoad clears it (SetNotRelease).
        bool notRelease = false;
        // Releasing gives back the bundle reference the load took.
        bool isAssetBundle = false;
    };

    void SetAssetName(std::string assetName, std::string assetBundleName, const ReleaseRules& rules);

    void SetID(int id) { _id = id; }
    int GetID() const { return _id; }
    void SetCancel() { _cancel = true; }
    bool IsNotRelease() const { return _notRelease; }
    void SetNotRelease(bool notRelease) { _notRelease = notRelease; }
    void SetDelayRelease(int delay) { _delayRelease = delay; }
    void UpdateDelayRelease() { --_delayRelease; }
    bool IsUseObjectRef() const { return _useObjectRef; }
    int GetObjectRefCount() const { return _objectRefCount; }
    bool IsAssetBundle() const { return _isAssetBundle; }
    bool IsSameAssetBundleName(const std::string& name) const { return _assetBundleName == name; }
    void SetUseObjectRef() {
        _useObjectRef = true;
        _objectRefCount = 1;
    }
    void ReleaseObjectRef() { _objectRefCount = 0; }
    bool IsDone() const { return _isDone; }
    // The key of the bundle that served the request.
    int GetPathKey() const { return _pathKey; }

    bool CanRelease() const;
    // Drops the bundle reference of a bundle request (with the objects loaded from the bundle
    // for an object-reference request), lets go of what it kept and clears the done flag.
    void Release();

    // The asynchronous load, run on the manager. Calls `callBack` once with the asset or none,
    // unless the request is cancelled first. `notRelease` is the request's own (SetAssetName).
    template <class T>
    static engine::Routine LoadingResourceAsync(engine::Handle<LoadAsset> self, UseResourceType resourceType,
                                                AssetLoadOptions options, AssetAsyncLoadDelegate<T> callBack);
    // The scene load, run on the manager: opens the scene bundle, loads the scene, restores the
    // lightmaps, and calls `callBack` once with the scene name (after a failure too) unless the
    // request is cancelled first.
    static engine::Routine LoadSceneAsync(engine::Handle<LoadAsset> self, UseResourceType resourceType,
                                          std::string sceneName, SceneType sceneType, bool additive,
                                          SceneAsyncLoadDelegate callBack);
    // The synchronous load, always from the request's bundle.
    template <class T>
    KrAssetBundle::Result<T> LoadingResource(UseResourceType resourceType, const AssetLoadOptions& options);

private:
    template <class T>
    KrAssetBundle::Result<T> Finish(const KrAssetBundle::Loaded<T>& loaded, const AssetLoadOptions& options) const;
    static void LogWrongResourceType(UseResourceType resourceType);
    // An object-reference request keeps what it loaded alive while it is held: the bundle can
    // only unload the objects loaded from it while they exist.
    template <class T>
    void KeepObject(const KrAssetBundle::Loaded<T>& loaded);

    int _id = 0;
    bool _cancel = false;
    bool _notRelease = false;
    bool _isDone = false;
    std::string _assetName;
    std::string _assetBundleName;
    int _pathKey = 0;
    int _delayRelease = 0;
    bool _useObjectRef = false;
    int _objectRefCount = 0;
    bool _isAssetBundle = false;
    // Set once the load took a reference to the bundle: a request whose bundle could not be
    // opened has none to give back.
    bool _holdsBundleReference = false;
    std::shared_ptr<const void> _keptObject;
};

template <class T>
void LoadAsset::KeepObject(const KrAssetBundle::Loaded<T>& loaded) {
    if (!_useObjectRef) return;
    if constexpr (std::is_same_v<KrAssetBundle::Loaded<T>, engine::Asset>) {
        std::visit(
            [this](const auto& object) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(object)>, std::monostate>) _keptObject = object;
            },
            loaded.Get());
    } else {
        _keptObject = loaded;
    }
}

template <class T>
KrAssetBundle::Result<T> LoadAsset::Finish(const KrAssetBundle::Loaded<T>& loaded,
                                           const AssetLoadOptions& options) const {
    KrAssetBundle::Result<T> result = KrAssetBundle::HandOver<T>(loaded, options.creative, options.keepAcrossScenes);
    if (!result)
        engine::log::Error("failed load asset    assetbundleName :{0}    AssetName:{1}    Type :{2}", _assetBundleName,
                           _assetName, engine::TypeName(KrAssetBundle::AssetTraits<T>::kType));
    return result;
}

template <class T>
engine::Routine LoadAsset::LoadingResourceAsync(engine::Handle<LoadAsset> self, UseResourceType resourceType,
                                                AssetLoadOptions options, AssetAsyncLoadDelegate<T> callBack) {
    using KrAssetBundle::AssetBundleLoader;
    std::shared_ptr<KrAssetBundle::AssetLoadOperationBase> operation;
    if (options.useResourceFolder) {
        operation = AssetBundleLoader::LoadResourceAsync(self->_assetBundleName, self->_assetName,
                                                         KrAssetBundle::AssetTraits<T>::kType);
    } else if (resourceType == UseResourceType::AssetBundle) {
        operation = AssetBundleLoader::LoadAssetAsync(self->_assetBundleName, self->_assetName,
                                                      KrAssetBundle::AssetTraits<T>::kType, options.Bundle());
        if (operation) self->_holdsBundleReference = true;
        else
            engine::log::Error("LoadAssetOperation_AssetBundle is null        assetbundleName :{0}    AssetName:{1}",
                               self->_assetBundleName, self->_assetName);
    } else {
        LogWrongResourceType(resourceType);
    }

    KrAssetBundle::Loaded<T> loaded{};
    if (operation) {
        self->_pathKey = operation->GetPathKey();
        while (!operation->IsDone()) co_await engine::NextFrame();
        if (!self) co_return;
        loaded = operation->template GetAsset<T>();
        operation.reset();
        self->template KeepObject<T>(loaded);
    }
    if (self->_cancel) {
        self->_isDone = true;
        co_return;
    }
    KrAssetBundle::Result<T> result = self->template Finish<T>(loaded, options);
    // Done before the call: the callback may throw or cancel, and the request is released in
    // a later pass either way.
    self->_isDone = true;
    AssetAsyncLoadDelegate<T> callback = std::move(callBack);
    callBack = nullptr;
    if (callback) callback(std::move(result));
}

template <class T>
KrAssetBundle::Result<T> LoadAsset::LoadingResource(UseResourceType resourceType, const AssetLoadOptions& options) {
    KrAssetBundle::Loaded<T> loaded{};
    if (resourceType == UseResourceType::AssetBundle)
        loaded = KrAssetBundle::AssetBundleLoader::LoadAsset<T>(_assetBundleName, _assetName, options.Bundle(),
                                                                &_holdsBundleReference);
    else
        LogWrongResourceType(resourceType);
    KeepObject<T>(loaded);
    KrAssetBundle::Result<T> result = Finish<T>(loaded, options);
    _isDone = true;
    return result;
}
