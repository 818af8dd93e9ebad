#pragma once
// How an asset request loads and what becomes of what it loaded. Every flag is off unless the
// call names it: `{.useDependency = true, .keepAcrossScenes = true}`.

namespace KrAssetBundle {

// How the bundle cache opens a bundle for a request.
struct BundleLoadOptions {
    // Also opens the bundles it depends on; the platform manifest must be loaded first.
    bool useDependency = false;
    // The request loads the platform manifest itself, which therefore cannot be asked first.
    bool isLoadingAssetBundleManifest = false;
};

}  // namespace KrAssetBundle

struct AssetLoadOptions {
    // A template asked for as a GameObject comes back as a new instance (a root of the active
    // scene). Loads by resource kind take it from the kind (ResourceManager::IsCreativeResource).
    bool creative = false;
    // From the built-in resources folder instead of a bundle.
    bool useResourceFolder = false;
    // As in KrAssetBundle::BundleLoadOptions.
    bool useDependency = false;
    // The instance survives scene loads.
    bool keepAcrossScenes = false;
    // An asynchronous request (and its bundle reference) stays until ReleasePreLoad, and
    // CancelAllAsyncLoad passes it by.
    bool notRelease = false;
    // As in KrAssetBundle::BundleLoadOptions.
    bool isLoadingAssetBundleManifest = false;

    KrAssetBundle::BundleLoadOptions Bundle() const {
        return {.useDependency = useDependency, .isLoadingAssetBundleManifest = isLoadingAssetBundleManifest};
    }
};
