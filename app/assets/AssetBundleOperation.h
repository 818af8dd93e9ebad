#pragma once
// Pending work of the bundle cache: loading one asset (from a bundle or from the built-in
// resources folder) or one scene. The cache polls each asynchronous operation once per frame
// until it is done; whoever made the request waits for IsDone() and then takes the result.
// Update() answers true while the operation still waits for its bundle. An operation that
// reported an error is done. Main thread only.
#include "assets/AssetTraits.h"

#include "engine/assets/Asset.h"
#include "engine/assets/AssetOperation.h"
#include "engine/scene/SceneManager.h"

#include <memory>
#include <string>

namespace KrAssetBundle {

class AssetBundleOperation {
public:
    AssetBundleOperation(int assetBundleKey, std::string assetName, bool async)
        : _async(async), _assetBundleKey(assetBundleKey), _assetName(std::move(assetName)) {}
    virtual ~AssetBundleOperation() = default;
    AssetBundleOperation(const AssetBundleOperation&) = delete;
    AssetBundleOperation& operator=(const AssetBundleOperation&) = delete;

    virtual bool Update() = 0;
    virtual bool IsDone() const = 0;

    // Marks the operation failed (so done) and logs `message` as an error.
    void Error(const std::string& message);
    bool HasError() const { return _error; }
    int GetPathKey() const { return _assetBundleKey; }

protected:
    bool _error = false;
    bool _async;
    int _assetBundleKey;
    std::string _assetName;
};

// The two asset operations: the asset of the finished request (asynchronous) or the loaded
// object (synchronous); none while unfinished and when it is not a T.
class AssetLoadOperationBase : public AssetBundleOperation {
public:
    AssetLoadOperationBase(int assetBundleKey, std::string assetName, engine::AssetType type, bool async)
        : AssetBundleOperation(assetBundleKey, std::move(assetName), async), _type(type) {}

    bool IsDone() const override;

    template <class T>
    Loaded<T> GetAsset() const {
        if (!_async) return AssetTraits<T>::From(_object);
        if (!_request || !_request->IsDone()) return {};
        return AssetTraits<T>::From(_request->GetAsset());
    }

protected:
    engine::AssetType _type;
    engine::Asset _object;
    std::shared_ptr<engine::AssetLoadOperation> _request;
};

// An asset of an open bundle, once the bundle and every bundle it depends on are open.
class LoadAssetOperation_AssetBundle final : public AssetLoadOperationBase {
public:
    using AssetLoadOperationBase::AssetLoadOperationBase;
    bool Update() override;
};

// An asset of the built-in resources folder, loaded asynchronously; never waits for a bundle.
class LoadAssetOperation_Resource final : public AssetLoadOperationBase {
public:
    LoadAssetOperation_Resource(int assetBundleKey, std::string assetName, engine::AssetType type)
        : AssetLoadOperationBase(assetBundleKey, std::move(assetName), type, true) {}
    bool Update() override;
};

// A scene of an open bundle, loaded asynchronously by its name (additively or replacing the
// open scenes).
class LoadSceneOperation_AssetBundle final : public AssetBundleOperation {
public:
    LoadSceneOperation_AssetBundle(int assetBundleKey, std::string assetName, std::string sceneName, bool isAdditive)
        : AssetBundleOperation(assetBundleKey, std::move(assetName), true),
          _sceneName(std::move(sceneName)),
          _isAdditive(isAdditive) {}

    bool Update() override;
    bool IsDone() const override;
    const std::string& SceneName() const { return _sceneName; }
    // Done without the scene: an error, or the engine's load failed.
    bool Failed() const { return _error || (_request && _request->IsDone() && !_request->Succeeded()); }

private:
    // Makes the bundle's scene of that name loadable by name; false when the bundle has none.
    bool RegisterScene(engine::AssetBundle& bundle) const;

    std::string _sceneName;
    bool _isAdditive;
    std::shared_ptr<const engine::SceneOperation> _request;
};

}  // namespace KrAssetBundle
