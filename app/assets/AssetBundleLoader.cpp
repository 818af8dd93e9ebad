/*
 * Turns bundle names into integer keys and moves each key from a table of openings in progress to
 * a table of loaded bundles. An asynchronous request enters an opening record and queues an
 * operation; OnUpdate starts the openings, converts finished ones into loaded entries and then
 * polls the queue. A synchronous request reads the file at once and skips the first table. Either
 * route records the bundle's dependencies under its key, and the unload path uses that record to
 * give the references back. InitBasePath has to run before the first open, and the manifest has to
 * be loaded before a request that asks for dependencies.
 */
#include "assets/AssetBundleLoader.h"

#include "assets/BundleName.h"
#include "assets/LoadAsset.h"
#include "assets/LoadedAssetBundle.h"
#include "assets/LoadingAssetBundle.h"
#include "assets/TickClock.h"
#include "core/Build.h"
#include "core/DalboVx.h"
#include "core/FileConstants.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleManifest.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace KrAssetBundle {

std::string AssetBundleLoader::_asyncBasePath;
std::string AssetBundleLoader::_syncBasePath;
std::shared_ptr<const engine::BundleManifest> AssetBundleLoader::_assetBundleManifest;
// The last key handed out. It only grows, so a key is not reused after its bundle is unloaded.
int AssetBundleLoader::_pathKey = 0;
std::map<std::string, int> AssetBundleLoader::_pathMapping;
std::map<int, std::unique_ptr<LoadedAssetBundle>> AssetBundleLoader::_loadedAssetBundle;
// Parallel to _dependencyPath: position i in both vectors describes the same dependency. A bundle
// has an entry only when at least one of its dependencies had an accepted name.
std::map<int, std::vector<int>> AssetBundleLoader::_dependencyKey;
std::map<int, std::vector<std::string>> AssetBundleLoader::_dependencyPath;
std::map<int, std::shared_ptr<LoadingAssetBundle>> AssetBundleLoader::_loadingAssetBundles;
// Asynchronous operations still being polled. Ownership is shared with the requester, so dropping
// a finished one from here leaves the requester's result intact.
std::vector<std::shared_ptr<AssetBundleOperation>> AssetBundleLoader::_ingOperation;
std::int64_t AssetBundleLoader::_curLoadingTime = 0;
int AssetBundleLoader::_loadingPassCount = 0;

namespace {
// A missing DalboVx instance counts as debug mode off.
bool DebugMode() {
    const DalboVx* root = DalboVx::FindInstance();
    return root && root->IsDebugMode();
}
}  // namespace

std::string AssetBundleLoader::GetAssetBundleRelativePath() {
    // The bundles live in the data directory on every platform this build runs on.
    FileConstants::InitPath();
    std::string root = FileConstants::_applicationDataPath;
    std::replace(root.begin(), root.end(), '\\', '/');
    return root;
}

// The platform name follows Build::_assetBundleBasePath with no separator, so that constant has to
// bring its own. The closing slash matters too, because the asynchronous open appends the bundle
// name directly to the string.
void AssetBundleLoader::InitBasePath() {
    const std::string basePath = GetAssetBundleRelativePath();
    engine::log::Debug("basePath: {0}", basePath);
    _asyncBasePath = basePath + "/" + Build::_assetBundleBasePath + Build::GetPlatformName() + "/";
    _syncBasePath = _asyncBasePath;
    engine::log::Debug("_asyncBasePath: {0}", _asyncBasePath);
    engine::log::Debug("_syncBasePath: {0}", _syncBasePath);
}

// isLoadingAssetBundleManifest is what lets this request through: useDependency is also set, and
// without the flag LoadAssetBundle would refuse because no manifest exists yet. LoadDependency
// returns early for the same flag.
void AssetBundleLoader::LoadAssetBundleManifest() {
    engine::GameObject& object = GetGameObject().CreateChild("Load Manifest");
    ::LoadAsset& request = object.AddComponent<::LoadAsset>();
    _loadMainfest = &request;
    request.SetAssetName(_manifestName, Build::GetPlatformName(), {.isAssetBundle = true});
    LoadedManifest(request.LoadingResource<engine::Asset>(
        UseResourceType::AssetBundle,
        {.creative = true, .useDependency = true, .keepAcrossScenes = true, .isLoadingAssetBundleManifest = true}));
}

// On either failure the manifest already held, if there is one, stays in use. If there is none,
// requests with dependencies keep being refused.
void AssetBundleLoader::LoadedManifest(const engine::Asset& manifest) {
    if (!manifest) {
        engine::log::Error("manifest is null");
        return;
    }
    std::shared_ptr<const engine::BundleManifest> table = manifest.As<const engine::BundleManifest>();
    if (!table) {
        engine::log::Error("failed load manifest");
        return;
    }
    _assetBundleManifest = std::move(table);
}

// Assigns a key on first sight, whether or not the bundle can later be opened. Starting from zero,
// the first name gets 1, a second name 2, and the first name asked again still 1.
int AssetBundleLoader::GetPathIndex(const std::string& path) {
    if (auto found = _pathMapping.find(path); found != _pathMapping.end()) return found->second;
    _pathMapping[path] = ++_pathKey;
    return _pathKey;
}

void AssetBundleLoader::AddLoadingAssetBundle(int key, std::shared_ptr<LoadingAssetBundle> loading) {
    _loadingAssetBundles[key] = std::move(loading);
}

void AssetBundleLoader::ReleaseLoadingAssetBundle(int key) {
    auto found = _loadingAssetBundles.find(key);
    if (found == _loadingAssetBundles.end()) return;
    found->second->Release();
    _loadingAssetBundles.erase(found);
}

// Takes one reference on the bundle. For an asynchronous call, true means the request was counted,
// not that the bundle is open; an opening that fails shows up later, through the operation. False
// means no reference was taken, so the caller must not release one.
bool AssetBundleLoader::LoadAssetBundle(const std::string& name, int key, bool async,
                                        const BundleLoadOptions& options) {
    engine::log::Info("LoadAssetBundle : {0}, dependency: {1}, async: {2}", name, options.useDependency, async);
    if (options.useDependency && !options.isLoadingAssetBundleManifest && !_assetBundleManifest) {
        engine::log::Error("_assetBundleManifest is null");
        return false;
    }
    // This has to come before the name is joined to a base path, since both open routes below
    // build their file path from it.
    if (!IsSafeBundleName(name)) {
        engine::log::Error(
            "refused the bundle name \"{0}\": a bundle name is a relative path inside the asset-bundle folder, "
            "without \"..\", \"\\\", \":\" or a leading \"/\"",
            name);
        return false;
    }
    // Checking the loaded table first keeps a key out of both tables: no opening record is created
    // for a bundle that is already loaded.
    if (auto loaded = _loadedAssetBundle.find(key); loaded != _loadedAssetBundle.end()) {
        loaded->second->AddReference();
        return true;
    }
    if (async) {
        if (auto loading = _loadingAssetBundles.find(key); loading != _loadingAssetBundles.end())
            loading->second->AddReference();
        else
            AddLoadingAssetBundle(key, std::make_shared<LoadingAssetBundleUseFile>(_asyncBasePath + name));
        return true;
    }

    const std::filesystem::path file = std::filesystem::path(_syncBasePath) / name;
    // With the error code argument a file system failure gives false instead of throwing, and is
    // then reported like a missing file.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        engine::log::Error("not found assetbundle    path:{0}", file.string());
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::BundleResult opened = in.bad() ? engine::BundleResult{} : engine::AssetBundle::LoadFromMemory(std::move(bytes), file.string());
    if (!opened) {
        engine::log::Error("assetBundle is null    path:{0}", file.string());
        return false;
    }
    // Requests still waiting for an asynchronous open of the same bundle are served by this
    // one; their count moves over. It moves only once the open succeeded, so a failed
    // synchronous request leaves the asynchronous open (and its waiting requests) in place.
    int count = 1;
    // A record with a count of 2 gives 3 here: the two waiting requests plus this one. The count
    // must be read before the record is released.
    if (auto loading = _loadingAssetBundles.find(key); loading != _loadingAssetBundles.end()) {
        count = loading->second->GetRefCount() + 1;
        ReleaseLoadingAssetBundle(key);
    }
    _loadedAssetBundle.emplace(key, std::make_unique<LoadedAssetBundle>(std::move(opened.bundle), count));
    return true;
}

// Runs after the bundle's own request was accepted, so a refused bundle records no dependencies.
// The dependencies are opened with default options, so they neither need the manifest check nor
// bring in further dependencies themselves.
void AssetBundleLoader::LoadDependency(const std::string& name, int key, bool async,
                                       const BundleLoadOptions& options) {
    if (options.isLoadingAssetBundleManifest || !options.useDependency) return;
    if (!_assetBundleManifest) {
        engine::log::Error("_assetBundleManifest is null");
        return;
    }
    // A bundle takes one reference on each dependency however often it is requested. Without this
    // check, repeated requests would add references that the single release in UunLoadDependency
    // could not balance.
    if (_dependencyKey.contains(key)) return;
    std::vector<std::string> dependencies;
    for (std::string& dependency : _assetBundleManifest->GetAllDependencies(name)) {
        // A name that cannot be opened would leave the bundle waiting for it for ever.
        if (IsSafeBundleName(dependency)) dependencies.push_back(std::move(dependency));
        else engine::log::Error("the manifest lists the bundle \"{0}\" for \"{1}\"; that name is refused", dependency, name);
    }
    if (dependencies.empty()) return;
    std::vector<int> keys;
    for (const std::string& dependency : dependencies) keys.push_back(GetPathIndex(dependency));
    _dependencyKey[key] = keys;
    _dependencyPath[key] = dependencies;
    for (std::size_t i = 0; i < dependencies.size(); ++i)
        LoadAssetBundle(dependencies[i], keys[i], async, {});
}

// The reference is taken first, then the dependencies are recorded, and only then is the operation
// queued, so a null answer leaves nothing behind to release or poll. The operation does its first
// work in a later OnUpdate.
std::shared_ptr<LoadAssetOperation_AssetBundle> AssetBundleLoader::LoadAssetAsync(const std::string& assetBundleName,
                                                                                  const std::string& assetName,
                                                                                  engine::AssetType type,
                                                                                  const BundleLoadOptions& options) {
    const int key = GetPathIndex(assetBundleName);
    if (!LoadAssetBundle(assetBundleName, key, true, options)) return nullptr;
    LoadDependency(assetBundleName, key, true, options);
    auto operation = std::make_shared<LoadAssetOperation_AssetBundle>(key, assetName, type, true);
    _ingOperation.push_back(operation);
    return operation;
}

// Takes no bundle reference; the key only labels the operation and its error messages.
std::shared_ptr<LoadAssetOperation_Resource> AssetBundleLoader::LoadResourceAsync(const std::string& assetBundleName,
                                                                                  const std::string& assetName,
                                                                                  engine::AssetType type) {
    auto operation = std::make_shared<LoadAssetOperation_Resource>(GetPathIndex(assetBundleName), assetName, type);
    _ingOperation.push_back(operation);
    return operation;
}

std::shared_ptr<LoadSceneOperation_AssetBundle> AssetBundleLoader::LoadSceneAsync(const std::string& assetBundleName,
                                                                                  const std::string& assetName,
                                                                                  const std::string& sceneName,
                                                                                  bool additive) {
    const int key = GetPathIndex(assetBundleName);
    const BundleLoadOptions withDependencies{.useDependency = true};
    if (!LoadAssetBundle(assetBundleName, key, true, withDependencies)) return nullptr;
    LoadDependency(assetBundleName, key, true, withDependencies);
    auto operation = std::make_shared<LoadSceneOperation_AssetBundle>(key, assetName, sceneName, additive);
    _ingOperation.push_back(operation);
    return operation;
}

void AssetBundleLoader::OnUpdate(float) {
    if (_loadingAssetBundles.empty()) _curLoadingTime = 0;

    _removeList.clear();
    bool budgetSpent = false;
    // The map runs in ascending key order, so names that received their key earlier are started
    // first.
    for (auto& [key, loading] : _loadingAssetBundles) {
        if (!loading->Started()) {
            // The budget is tested before an opening, not during it, so the last one may overrun.
            // If two openings take 6,000 and 7,000 ticks, both start, the total reaches 13,000 and
            // the next record waits.
            if (_curLoadingTime < _maxLoadingTime) {
                const std::int64_t start = TickClock::Now();
                loading->StartLoading();
                _curLoadingTime += TickClock::Now() - start;
                _loadingPassCount = 0;
            }
            if (_curLoadingTime >= _maxLoadingTime) budgetSpent = true;
        }
        if (loading->IsDone()) {
            if (DebugMode()) loading->EndLoading();
            if (loading->HaveError())
                engine::log::Error("AssetBundle Loading Error    key :{0}   error :{1}", key, loading->GetError());
            // A failed opening also becomes an entry. Waiting operations then get past their wait
            // and can report a null bundle as an error instead of waiting on.
            _loadedAssetBundle.emplace(key, std::make_unique<LoadedAssetBundle>(loading));
            _removeList.push_back(key);
        }
    }
    if (budgetSpent) _curLoadingTime -= 3'333;
    if (_loadingPassCount++ <= 14) _curLoadingTime = 0;

    // Records are removed after the loop because erasing the current element inside it would
    // invalidate the iteration.
    for (int key : _removeList) ReleaseLoadingAssetBundle(key);

    // Polling comes after the conversion above, so an operation can use a bundle that finished in
    // this same pass.
    for (std::size_t i = 0; i < _ingOperation.size();) {
        // The copied pointer keeps the operation alive through its update and its removal. After
        // an erase the next operation slides into position i, so the index stays put.
        const std::shared_ptr<AssetBundleOperation> operation = _ingOperation[i];
        if (operation->Update() || !operation->IsDone()) ++i;
        else _ingOperation.erase(_ingOperation.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void AssetBundleLoader::UnLoadAsset(const std::string& assetBundleName, bool all) {
    // Looks the name up directly rather than through GetPathIndex, which would assign a key to an
    // unknown name.
    auto mapped = _pathMapping.find(assetBundleName);
    if (mapped == _pathMapping.end()) return;
    const int key = mapped->second;
    if (UnLoadAssetBundle(assetBundleName, key, all)) UunLoadDependency(key, all);
}

// True only when the last reference went, which tells UnLoadAsset to release the dependencies as
// well. A count of 3 gives false, false and then true over three calls.
bool AssetBundleLoader::UnLoadAssetBundle(const std::string& name, int key, bool all) {
    auto loaded = _loadedAssetBundle.find(key);
    if (loaded == _loadedAssetBundle.end()) return false;
    if (loaded->second->DropReference() > 0) return false;
    // The entry leaves both tables before it is released, so a lookup made during the release no
    // longer finds it.
    std::unique_ptr<LoadedAssetBundle> entry = std::move(loaded->second);
    _loadedAssetBundle.erase(loaded);
    _pathMapping.erase(name);
    entry->Release(all);
    return true;
}

void AssetBundleLoader::UunLoadDependency(int key, bool all) {
    auto keys = _dependencyKey.find(key);
    auto names = _dependencyPath.find(key);
    if (keys == _dependencyKey.end() || names == _dependencyPath.end()) return;
    // Both lists are moved into locals because their map entries are erased before the loop uses
    // them.
    const std::vector<int> dependencyKeys = std::move(keys->second);
    const std::vector<std::string> dependencyNames = std::move(names->second);
    _dependencyKey.erase(keys);
    _dependencyPath.erase(names);
    if (dependencyKeys.size() != dependencyNames.size()) {
        engine::log::Error("********************wrong dependency count************************");
        return;
    }
    for (std::size_t i = 0; i < dependencyKeys.size(); ++i) UnLoadAssetBundle(dependencyNames[i], dependencyKeys[i], all);
}

// The loader keeps ownership; the pointer is valid only until the entry is unloaded.
LoadedAssetBundle* AssetBundleLoader::GetLoadedAssetBundle(int key) {
    auto found = _loadedAssetBundle.find(key);
    return found == _loadedAssetBundle.end() ? nullptr : found->second.get();
}

// Tests only that entries exist, so a dependency whose opening failed counts as loaded. If key 5
// depends on 2 and 3 and only 2 has an entry, the answer is null.
LoadedAssetBundle* AssetBundleLoader::GetLoadedAssetBundleCheckDependencyLoaded(int key) {
    LoadedAssetBundle* loaded = GetLoadedAssetBundle(key);
    if (!loaded) return nullptr;
    if (auto dependencies = _dependencyKey.find(key); dependencies != _dependencyKey.end())
        for (int dependency : dependencies->second)
            if (!_loadedAssetBundle.contains(dependency)) return nullptr;
    return loaded;
}

void AssetBundleLoader::SaveLoadedAssetBundle() {
    std::vector<std::string> lines;
    for (const auto& [key, loaded] : _loadedAssetBundle)
        lines.push_back(fmt::format("name :{0}  ref count :{1}", key, loaded->GetRefCount()));
    // The order is that of text, not of numbers: the line for key 10 comes before the line for key
    // 2.
    std::sort(lines.begin(), lines.end());
    std::ofstream out("LoadedAssetBundle");
    if (!out) throw std::runtime_error("cannot create the file \"LoadedAssetBundle\" in the current directory");
    // From here a failed write throws instead of leaving a short file unnoticed.
    out.exceptions(std::ios::failbit | std::ios::badbit);
    for (const std::string& line : lines) out << line << '\n';
    // Closing explicitly lets a failure of the final flush throw; the destructor would swallow it.
    out.close();
}

}  // namespace KrAssetBundle
