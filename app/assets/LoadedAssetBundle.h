#pragma once
// One opened bundle in the cache, with the number of requests holding it. Built from a
// finished loading record (taking its bundle, count and error text) or from a bundle opened
// synchronously. A failed open is kept too, without a bundle, so that the requests waiting for
// it fail and still count down. Main thread only.
#include <memory>
#include <string>

namespace engine {
class AssetBundle;
}

namespace KrAssetBundle {

class LoadingAssetBundle;

class LoadedAssetBundle {
public:
    explicit LoadedAssetBundle(std::shared_ptr<LoadingAssetBundle> loadingAssetBundle);
    LoadedAssetBundle(std::shared_ptr<engine::AssetBundle> assetBundle, int refCount);
    ~LoadedAssetBundle();
    LoadedAssetBundle(const LoadedAssetBundle&) = delete;
    LoadedAssetBundle& operator=(const LoadedAssetBundle&) = delete;

    // Unloads the bundle (with the objects loaded from it when `all`), forgets it, then
    // releases and forgets the loading record.
    void Release(bool all);

    const std::shared_ptr<engine::AssetBundle>& GetAssetBundle() const { return _assetBundle; }
    const std::string& GetError() const { return _error; }
    int GetRefCount() const { return _refCount; }
    void AddReference() { ++_refCount; }
    // Drops one reference and answers the count left. A count at 0 is a caller's fault: logged
    // as an error, and the count stays at 0.
    int DropReference();

private:
    int _refCount = 0;
    std::shared_ptr<engine::AssetBundle> _assetBundle;
    std::string _error;
    std::shared_ptr<LoadingAssetBundle> _loadingAssetBundle;
};

}  // namespace KrAssetBundle
