#pragma once
// The bundle cache: opens each bundle once and shares it between requests by a reference
// count, opens the bundles a bundle depends on (from the platform manifest), starts at most
// about 1 ms of openings per frame, and polls the pending load operations once per frame.
//
// The tables are class-level: one set per process, outliving any loader object. A bundle is
// known by a key (the first is 1); a name whose bundle was fully unloaded gets a fresh key on
// its next request. Reference counts: every successful open request adds one (to the loading
// record while the bundle is being opened, then to the loaded entry, which takes the record's
// count over); UnLoadAsset drops one; at 0 the bundle is unloaded and its name forgotten, and
// the bundle's dependencies lose the one reference it took on each. Only the asset load
// requests (LoadAsset, ResourceManager) call it. Main thread only.
#include "assets/AssetBundleOperation.h"
#include "assets/AssetLoadOptions.h"
#include "assets/AssetTraits.h"

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class BundleManifest;
}

class LoadAsset;

namespace KrAssetBundle {

class LoadedAssetBundle;
class LoadingAssetBundle;

class AssetBundleLoader : public engine::Component {
public:
    static constexpr const char* _manifestName = "assetbundlemanifest";
    // The opening budget of one frame, in ticks of 100 ns (1 ms).
    static constexpr std::int64_t _maxLoadingTime = 10'000;

    // Both base paths: the data directory's asset-bundle folder of the platform, ending with "/".
    static void InitBasePath();
    void Initialize() { InitBasePath(); }
    // Loads the platform manifest (the bundle named after the platform folder) synchronously.
    void LoadAssetBundleManifest();
    // The per-frame pass: starts openings within the budget, turns finished openings into
    // loaded entries, polls the pending operations. `elapsedTime` is not used.
    void OnUpdate(float elapsedTime);
    void Release() {}

    static int GetPathIndex(const std::string& path);
    // Requests the bundle (and its dependencies when `options.useDependency`) and answers the
    // pending operation, or null when the bundle could not be requested (no reference is then held).
    static std::shared_ptr<LoadAssetOperation_AssetBundle> LoadAssetAsync(const std::string& assetBundleName,
                                                                          const std::string& assetName,
                                                                          engine::AssetType type,
                                                                          const BundleLoadOptions& options = {});
    // Opens the bundle now and loads the asset; none on failure. `referenced` (if given) is set
    // when the bundle open succeeded, i.e. when the caller holds a reference to release.
    template <class T>
    static Loaded<T> LoadAsset(const std::string& assetBundleName, const std::string& assetName,
                               const BundleLoadOptions& options = {}, bool* referenced = nullptr);
    static std::shared_ptr<LoadAssetOperation_Resource> LoadResourceAsync(const std::string& assetBundleName,
                                                                          const std::string& assetName,
                                                                          engine::AssetType type);
    // Needs the manifest (scene bundles are opened with their dependencies); null when the
    // bundle could not be requested.
    static std::shared_ptr<LoadSceneOperation_AssetBundle> LoadSceneAsync(const std::string& assetBundleName,
                                                                          const std::string& assetName,
                                                                          const std::string& sceneName, bool additive);
    // Drops one reference to the bundle (and, at 0, one to each of its dependencies).
    static void UnLoadAsset(const std::string& assetBundleName, bool all);

    static LoadedAssetBundle* GetLoadedAssetBundle(int key);
    // The loaded entry once it and every bundle it depends on are loaded, else null.
    static LoadedAssetBundle* GetLoadedAssetBundleCheckDependencyLoaded(int key);
    static std::string GetAssetBundle(const std::string& assetBundleName) { return _asyncBasePath + assetBundleName; }
    // Writes "LoadedAssetBundle" in the current directory: one sorted line per loaded bundle.
    // Throws when the file cannot be written.
    static void SaveLoadedAssetBundle();

    static const std::string& AsyncBasePath() { return _asyncBasePath; }
    static const std::string& SyncBasePath() { return _syncBasePath; }
    static const std::shared_ptr<const engine::BundleManifest>& AssetBundleManifest() { return _assetBundleManifest; }

private:
    friend struct AssetBundleLoaderTestAccess;

    static void AddLoadingAssetBundle(int key, std::shared_ptr<LoadingAssetBundle> loading);
    static void ReleaseLoadingAssetBundle(int key);
    static bool LoadAssetBundle(const std::string& name, int key, bool async, const BundleLoadOptions& options);
    static void LoadDependency(const std::string& name, int key, bool async, const BundleLoadOptions& options);
    static bool UnLoadAssetBundle(const std::string& name, int key, bool all);
    static void UunLoadDependency(int key, bool all);
    static void LoadedManifest(const engine::Asset& manifest);
    static std::string GetAssetBundleRelativePath();

    // Defined in the source file, where the entry types are complete.
    static std::string _asyncBasePath;
    static std::string _syncBasePath;
    static std::shared_ptr<const engine::BundleManifest> _assetBundleManifest;
    static int _pathKey;
    static std::map<std::string, int> _pathMapping;
    static std::map<int, std::unique_ptr<LoadedAssetBundle>> _loadedAssetBundle;
    static std::map<int, std::vector<int>> _dependencyKey;
    static std::map<int, std::vector<std::string>> _dependencyPath;
    static std::map<int, std::shared_ptr<LoadingAssetBundle>> _loadingAssetBundles;
    static std::vector<std::shared_ptr<AssetBundleOperation>> _ingOperation;
    static std::int64_t _curLoadingTime;
    static int _loadingPassCount;

    std::vector<int> _removeList;
    engine::Handle<::LoadAsset> _loadMainfest;
};

template <class T>
Loaded<T> AssetBundleLoader::LoadAsset(const std::string& assetBundleName, const std::string& assetName,
                                       const BundleLoadOptions& options, bool* referenced) {
    const int key = GetPathIndex(assetBundleName);
    if (!LoadAssetBundle(assetBundleName, key, false, options)) return {};
    if (referenced) *referenced = true;
    LoadDependency(assetBundleName, key, false, options);
    LoadAssetOperation_AssetBundle operation(key, assetName, AssetTraits<T>::kType, false);
    operation.Update();
    return operation.template GetAsset<T>();
}

}  // namespace KrAssetBundle
