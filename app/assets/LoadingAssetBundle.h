#pragma once
// A bundle being opened: the record the cache keeps per key until the open is done, with the
// number of requests waiting for it. LoadingAssetBundle is the base (it opens nothing);
// LoadingAssetBundleUseFile opens a bundle file through a LoadFromFileAsync opener object.
// Times are ticks of 100 ns, kept only while the application root's debug flag is on.
// Main thread only.
#include "assets/LoadFromFileAsync.h"

#include "engine/scene/Object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class AssetBundle;
}

namespace KrAssetBundle {

class LoadingAssetBundle {
public:
    explicit LoadingAssetBundle(std::string path);
    virtual ~LoadingAssetBundle() = default;
    LoadingAssetBundle(const LoadingAssetBundle&) = delete;
    LoadingAssetBundle& operator=(const LoadingAssetBundle&) = delete;

    virtual void SetPrefix(const std::string& prefix);
    virtual void Release();
    virtual bool Started() const;
    virtual void StartLoading();
    virtual std::shared_ptr<engine::AssetBundle> GetAssetBundle() const;
    virtual bool HaveError() const;
    virtual std::string GetError() const;
    virtual bool IsDone() const;

    const std::string& GetPath() const { return _path; }
    std::int64_t GetLoadingTime() const { return _loadingTime; }
    void EndLoading();

    // Requests waiting for this bundle; starts at 1.
    int GetRefCount() const { return _refCount; }
    void AddReference() { ++_refCount; }

protected:
    int _refCount = 1;
    std::string _path;
    bool _loaded = false;
    bool _succeed = false;
    std::string _prefix;
    std::int64_t _startTime = 0;
    std::int64_t _loadingTime = 0;
};

class LoadingAssetBundleUseFile final : public LoadingAssetBundle {
public:
    explicit LoadingAssetBundleUseFile(std::string path) : LoadingAssetBundle(std::move(path)) {}
    ~LoadingAssetBundleUseFile() override;

    void StartLoading() override;
    bool Started() const override { return static_cast<bool>(_loadFile); }
    bool IsDone() const override { return _loaded; }
    std::shared_ptr<engine::AssetBundle> GetAssetBundle() const override;
    bool HaveError() const override { return _loaded && !_succeed; }
    std::string GetError() const override;
    // Forgets the bundle and destroys the opener object.
    void Release() override;

private:
    std::shared_ptr<engine::AssetBundle> _assetBundle;
    engine::Handle<LoadFromFileAsync> _loadFile;
};

}  // namespace KrAssetBundle
