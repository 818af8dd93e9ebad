#pragma once
// One asset remembered by path and kind and loaded once: synchronously (or from the built-in
// resources folder) with the result at once, or asynchronously with the result through the
// callback. idle -> waiting (asynchronous) -> complete, or idle -> complete; Reset() goes back
// to idle. An asynchronous object-reference resource keeps its bundle and objects until
// ReleaseObjectRef(). A callback that arrives after the resource is gone does nothing.
// Not copyable (the pending callback refers to it). Main thread only.
#include "assets/LoadAsset.h"
#include "assets/ResourceManager.h"
#include "core/KrResourceType.h"

#include "engine/core/AliveToken.h"
#include "engine/core/Log.h"

#include <memory>
#include <string>

// How a KrResource loads its asset.
struct KrResourceOptions {
    bool async = false;               // the result through the callback, frames later
    bool useResourcesFolder = false;  // from the built-in resources folder, always at once
};

template <class T>
class KrResource {
public:
    KrResource(std::string assetPath, KrResourceType resourceType, KrResourceOptions options = {})
        : _assetPath(std::move(assetPath)), _resourceType(resourceType), _options(options) {}
    KrResource(const KrResource&) = delete;
    KrResource& operator=(const KrResource&) = delete;

    void SetLoadingData(std::string assetPath, KrResourceType resourceType, KrResourceOptions options = {}) {
        if (_waitLoadingComplete || _loadComplete) {
            engine::log::Error("already loading Complete");
            return;
        }
        _asyncID = ResourceManager::_invalidAsyncID;
        _assetPath = std::move(assetPath);
        _resourceType = resourceType;
        _options = options;
    }

    // Synchronous: the asset, or none (logged; the callback is not called and the resource
    // stays idle). Asynchronous: none; the callback follows.
    KrAssetBundle::Result<T> StartLoading(LoadAsset::AssetAsyncLoadDelegate<T> callBack) {
        if (_waitLoadingComplete || _loadComplete) return {};
        _loadCompleteCallBack = std::move(callBack);
        ResourceManager& manager = ResourceManager::Instance();
        if (_options.useResourcesFolder || !_options.async) {
            KrAssetBundle::Result<T> result = manager.LoadResource<T>(
                _resourceType, _assetPath, {.useResourceFolder = _options.useResourcesFolder, .keepAcrossScenes = true});
            if (!result) {
                engine::log::Error("Resource is null    assetPath :{0}", _assetPath);
                return {};
            }
            LoadedComplete(result);
            return result;
        }
        _waitLoadingComplete = true;
        const engine::AliveWatch alive = _alive.Watch();
        if (_useObjectRef) {
            _asyncID = manager.LoadAssetAsync_ObjectRef<T>(
                ResourceManager::GetAssetName(_assetPath, _resourceType, false),
                [this, alive](KrAssetBundle::Result<T> resource, int parameter) {
                    if (alive) LoadedComplete(std::move(resource), parameter);
                },
                0, {.creative = ResourceManager::IsCreativeResource(_resourceType), .keepAcrossScenes = true});
        } else {
            _asyncID = manager.LoadResourceAsync<T>(
                _resourceType, _assetPath,
                LoadAsset::AssetAsyncLoadDelegate<T>([this, alive](KrAssetBundle::Result<T> resource) {
                    if (alive) LoadedComplete(std::move(resource));
                }),
                {.keepAcrossScenes = true});
        }
        return {};
    }

    void CancelLoad() {
        if (_loadComplete || (!_options.async && !_waitLoadingComplete)) return;
        if (_asyncID == ResourceManager::_invalidAsyncID) {
            engine::log::Error("invalid async id");
            return;
        }
        ResourceManager::Instance().CancelLoadResourceAsync(_asyncID);
        _asyncID = ResourceManager::_invalidAsyncID;
    }

    void LoadedComplete(KrAssetBundle::Result<T> resource) {
        _asyncID = ResourceManager::_invalidAsyncID;
        _waitLoadingComplete = false;
        _loadComplete = true;
        LoadAsset::AssetAsyncLoadDelegate<T> callback = std::move(_loadCompleteCallBack);
        _loadCompleteCallBack = nullptr;
        if (callback) callback(std::move(resource));
    }
    void LoadedComplete(KrAssetBundle::Result<T> resource, int) { LoadedComplete(std::move(resource)); }

    void ReleaseObjectRef() {
        if (_useObjectRef && _options.async) ResourceManager::Instance().ReleaseObjectRef(_resourceType, _assetPath);
    }
    void Release() { _loadCompleteCallBack = nullptr; }
    void Reset() {
        _asyncID = ResourceManager::_invalidAsyncID;
        _loadComplete = false;
        _waitLoadingComplete = false;
    }

    bool WaitingLoading() const { return _waitLoadingComplete; }
    int AsyncID() const { return _asyncID; }
    const std::string& AssetPath() const { return _assetPath; }
    KrResourceType ResourceType() const { return _resourceType; }
    bool AsyncLoad() const { return _options.async; }
    bool UseResourcesFolder() const { return _options.useResourcesFolder; }
    bool LoadComplete() const { return _loadComplete; }
    bool UseObjectRef() const { return _useObjectRef; }
    void SetUseObjectRef(bool useObjectRef) { _useObjectRef = useObjectRef; }

private:
    bool _waitLoadingComplete = false;
    LoadAsset::AssetAsyncLoadDelegate<T> _loadCompleteCallBack;
    int _asyncID = ResourceManager::_invalidAsyncID;
    std::string _assetPath;
    KrResourceType _resourceType;
    KrResourceOptions _options;
    bool _loadComplete = false;
    bool _useObjectRef = false;
    // Expires with the resource: callbacks still pending then do nothing.
    engine::AliveToken _alive;
};
