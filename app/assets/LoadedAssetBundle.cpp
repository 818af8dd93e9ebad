/*
 * Copies a finished open's bundle, count and error text into one record, or wraps a bundle that is
 * already open, then counts its holders down. Reaching 0 unloads nothing here, and neither does
 * the destructor: the owner has to call Release.
 */
#include "assets/LoadedAssetBundle.h"

#include "assets/LoadingAssetBundle.h"

#include "engine/assets/AssetBundle.h"
#include "engine/core/Log.h"

namespace KrAssetBundle {

// Members initialise in declaration order, so the three reads happen before the pointer is moved
// from. Keep _loadingAssetBundle declared last.
LoadedAssetBundle::LoadedAssetBundle(std::shared_ptr<LoadingAssetBundle> loadingAssetBundle)
    : _refCount(loadingAssetBundle->GetRefCount()),
      _assetBundle(loadingAssetBundle->GetAssetBundle()),
      _error(loadingAssetBundle->GetError()),
      _loadingAssetBundle(std::move(loadingAssetBundle)) {
    if (!_assetBundle) engine::log::Error("assetBundle is null");
}

LoadedAssetBundle::LoadedAssetBundle(std::shared_ptr<engine::AssetBundle> assetBundle, int refCount)
    : _refCount(refCount), _assetBundle(std::move(assetBundle)) {
    if (!_assetBundle) engine::log::Error("assetBundle is null");
}

LoadedAssetBundle::~LoadedAssetBundle() = default;

void LoadedAssetBundle::Release(bool all) {
    // Unload needs the pointer, so it precedes the reset. A second call finds both pointers empty
    // and does nothing.
    if (_assetBundle) _assetBundle->Unload(all);
    _assetBundle.reset();
    if (_loadingAssetBundle) _loadingAssetBundle->Release();
    _loadingAssetBundle.reset();
}

int LoadedAssetBundle::DropReference() {
    if (_refCount <= 0) {
        engine::log::Error("a bundle's reference count would go below 0; a request released a reference it did not hold");
        return 0;
    }
    return --_refCount;
}

}  // namespace KrAssetBundle
