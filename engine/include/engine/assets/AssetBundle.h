#pragma once
// An opened asset bundle: a ".movra3d" file (a zip container with an index; the format is in
// resources/bundles/README.md) from which single assets load by name and type.
//
// Opening reads the container's directory and index only; asset data is read when an asset is
// loaded. A file bundle keeps its file open until it is unloaded; a bundle from bytes keeps the
// bytes. Loading an asset twice answers the same object while it is alive. Unload(true)
// invalidates every object loaded from the bundle (textures, clips, texts and templates read
// dead, template instances are destroyed); Unload(false) leaves them to their holders. Entry
// names come only from the index and are only looked up inside the container: nothing in a
// bundle ever becomes a file path.
//
// Failures never throw: they answer an error value and log it as an error, naming the bundle
// (its file or origin) and the asset. Main thread only.
#include "engine/assets/Asset.h"
#include "engine/assets/AssetOperation.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetBundle;

// An open's answer: the bundle, or null and the error (also logged).
struct BundleResult {
    std::shared_ptr<AssetBundle> bundle;
    std::string error;
    explicit operator bool() const { return bundle != nullptr; }
};

// One asset of a bundle's index.
struct BundleAssetInfo {
    std::string name;
    AssetKind kind = AssetKind::Table;
    std::uint64_t size = 0;  // bytes of the asset's file
};

class AssetBundle {
public:
    // The manifest asset's name inside a manifest bundle.
    static constexpr std::string_view kManifestAssetName = "assetbundlemanifest";

    // Opens a bundle file now.
    static BundleResult LoadFromFile(const std::filesystem::path& file);
    // Opens a bundle file in a later frame.
    static std::shared_ptr<BundleOpenOperation> LoadFromFileAsync(const std::filesystem::path& file);
    // Opens a bundle held in memory; `origin` names it in messages (e.g. the file it came from).
    static BundleResult LoadFromMemory(std::vector<std::uint8_t> bytes, std::string origin = "bundle in memory");
    static std::shared_ptr<BundleOpenOperation> LoadFromMemoryAsync(std::vector<std::uint8_t> bytes,
                                                                    std::string origin = "bundle in memory");

    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    // The file name (without folders) of a file bundle, else its origin text.
    const std::string& Name() const;
    // The file path or origin text, as messages name it.
    const std::string& Origin() const;
    // False once unloaded: every load then fails.
    bool IsLoaded() const;

    // The index, in index order.
    std::vector<std::string> GetAllAssetNames() const;
    const std::vector<BundleAssetInfo>& Assets() const;
    std::optional<BundleAssetInfo> FindAsset(std::string_view name) const;
    bool Contains(std::string_view name) const { return FindAsset(name).has_value(); }
    // True when the bundle carries the manifest asset.
    bool IsManifestBundle() const { return Contains(kManifestAssetName); }

    // Loads now. Fails for an unknown name, an asset of another type ("wrong type"), damaged
    // data and after Unload.
    AssetResult LoadAsset(std::string_view name, AssetType type = AssetType::Any);
    // Loads in later frames (the asset's data is read a slice per frame).
    std::shared_ptr<AssetLoadOperation> LoadAssetAsync(std::string_view name, AssetType type = AssetType::Any);
    // The manifest of a manifest bundle (LoadAsset(kManifestAssetName, Manifest)); null with the
    // error logged for any other bundle.
    std::shared_ptr<const BundleManifest> LoadManifest();

    // Closes the bundle. With `unloadAllLoadedObjects`, every object loaded from it is
    // invalidated and the instances of its templates are destroyed (at the end of the frame
    // when called during a frame, at once otherwise). Loads still running fail. Unloading twice
    // does nothing. A bundle dropped without Unload is unloaded with false.
    void Unload(bool unloadAllLoadedObjects);

    struct Impl;

private:
    explicit AssetBundle(std::unique_ptr<Impl> impl);
    friend struct AssetBundleAccess;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
