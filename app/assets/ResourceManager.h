#pragma once
// The asset manager: the one entry point through which the application loads engine assets.
// It turns a short asset path and a resource kind into the asset and bundle names the bundle
// cache understands, runs each request as a LoadAsset record on its own scene object, hands
// the result to the caller's callback and releases the record (and with it the bundle
// reference) after the request is done.
//
// Asynchronous loads answer a request id (0, 1, 2, ... for the manager's life; -1 only when no
// request was made) and call back exactly once with the asset or none, never when cancelled.
// Asset names are the lower case of "Assets/Resource_Editor/" + path + the kind's extension;
// each asset sits in a bundle of its own named after it (+ ".movra3d").
//
// The application root calls Initialize at start-up, OnUpdate once per frame and Destroy at
// quit. Main thread only.
#include "assets/AssetBundleLoader.h"
#include "assets/AssetHandOver.h"
#include "assets/AssetLoadOptions.h"
#include "assets/AssetText.h"
#include "assets/AssetTraits.h"
#include "assets/LoadAsset.h"
#include "assets/SceneType.h"
#include "core/DalboVx.h"
#include "core/KrResourceType.h"
#include "core/SingletonGameObject.h"

#include "engine/assets/ResourcesFolder.h"
#include "engine/scene/Object.h"

#include <string>
#include <vector>

class ResourceManager : public SingletonGameObject<ResourceManager> {
public:
    static constexpr int _invalidAsyncID = -1;

    // Creates the bundle cache on a child object "AssetBundleLoader" and sets its base paths.
    void Initialize();
    // The cache's per-frame pass, then the release of the requests that are done.
    void OnUpdate(float elapsedTime);
    // Destroys the cache's object at once.
    void Release();
    // Release(), then destroys the manager's object at once and forgets the instance.
    static void Destroy();
    void LoadAssetBundleManifest();

    // Asynchronous loads by path and kind; the kind decides `options.creative`.
    template <class T>
    int LoadResourceAsync(KrResourceType resourceType, const std::string& assetPath,
                          ::LoadAsset::AssetAsyncLoadDelegate<T> callBack, const AssetLoadOptions& options = {});
    template <class T>
    int LoadResourceAsync(KrResourceType resourceType, const std::string& assetPath,
                          ::LoadAsset::AssetAsyncLoadParameterDelegate<T> callBack, int parameter,
                          const AssetLoadOptions& options = {});
    // Asynchronous loads by full asset name.
    template <class T>
    int LoadAssetAsync(const std::string& assetName, ::LoadAsset::AssetAsyncLoadDelegate<T> callBack,
                       const AssetLoadOptions& options = {});
    template <class T>
    int LoadAssetAsync(const std::string& assetName, ::LoadAsset::AssetAsyncLoadParameterDelegate<T> callBack,
                       int parameter, const AssetLoadOptions& options = {});
    // An object-reference request: it keeps its bundle open (and the objects loaded from it)
    // until ReleaseObjectRef names its kind and path; its release then unloads the bundle with
    // those objects.
    template <class T>
    int LoadAssetAsync_ObjectRef(const std::string& assetName, ::LoadAsset::AssetAsyncLoadParameterDelegate<T> callBack,
                                 int parameter, const AssetLoadOptions& options = {});
    // Loads a scene from its bundle (the manifest must be loaded); the callback gets the scene
    // name, after a failure too.
    int LoadSceneAsync(const std::string& sceneName, SceneType sceneType, bool additive,
                       ::LoadAsset::SceneAsyncLoadDelegate callBack);

    // Synchronous loads. LoadAsset's request is released two passes later; it loads from the
    // asset's bundle (`useResourceFolder` and `notRelease` do not apply).
    template <class T>
    KrAssetBundle::Result<T> LoadAsset(const std::string& assetName, const AssetLoadOptions& options = {});
    // From the bundle named after the lower-cased path; that bundle stays open for the run.
    template <class T>
    KrAssetBundle::Result<T> LoadResource(const std::string& path);
    // By kind (which decides `options.creative`); `notRelease` does not apply.
    template <class T>
    KrAssetBundle::Result<T> LoadResource(KrResourceType resourceType, const std::string& assetPath,
                                          const AssetLoadOptions& options = {});

    // Request control; ids that are not active change nothing.
    void CancelLoadResourceAsync(int asyncID);
    // Cancels every request that is not marked notRelease.
    void CancelAllAsyncLoad();
    void ReleasePreLoad(int id);
    void ReleaseObjectRef(KrResourceType resourceType, const std::string& assetPath);

    // A new request under the manager's object with the next id; null (logged) while the
    // manager's object is being destroyed.
    ::LoadAsset* CreateLoadResource(const std::string& assetName, const ::LoadAsset::ReleaseRules& rules);
    void ReleaseLoadResource(::LoadAsset* loadAsset);
    const std::vector<engine::Handle<::LoadAsset>>& ActiveList() const { return _activeList; }

    static std::string GetAssetName(const std::string& assetPath, KrResourceType resourceType, bool useResourcesFolder);
    static std::string GetAssetBundleName(const std::string& assetName);
    static std::string GetSceneAssetName(SceneType sceneType, const std::string& sceneName, bool useResourceFolder);
    static bool IsCreativeResource(KrResourceType resourceType) { return resourceType == KrResourceType::Template; }

    // Scene objects kept across scene loads: a new empty one, or an instance of a template.
    static engine::GameObject& CreateSceneObject(const std::string& name);
    static engine::GameObject* CreateSceneObject(engine::TemplateAsset& templateAsset);
    // Marks the root of a scene object's tree (or of a component's object) to survive scene
    // loads; any other kind of object is left alone.
    static void SetKeepAcrossScenes(engine::GameObject* object) { KrAssetBundle::KeepAcrossScenes(object); }
    static void SetKeepAcrossScenes(engine::Component* component) {
        if (component) KrAssetBundle::KeepAcrossScenes(&component->GetGameObject());
    }

    static KrAssetBundle::AssetBundleLoader* GetAssetBundleLoader() { return _assetBundleLoader.Get(); }

private:
    template <class T>
    int StartLoadAssetAsync(const std::string& assetName, ::LoadAsset::AssetAsyncLoadDelegate<T> callBack,
                            const AssetLoadOptions& options, bool useObjectRef);
    // The options of a load by kind: the kind decides whether a template is instantiated.
    static AssetLoadOptions ForKind(KrResourceType resourceType, AssetLoadOptions options) {
        options.creative = IsCreativeResource(resourceType);
        return options;
    }
    template <class T>
    static ::LoadAsset::AssetAsyncLoadDelegate<T> WithParameter(::LoadAsset::AssetAsyncLoadParameterDelegate<T> callBack,
                                                              int parameter);

    static inline engine::Handle<KrAssetBundle::AssetBundleLoader> _assetBundleLoader;
    int _asyncID = 0;
    std::vector<engine::Handle<::LoadAsset>> _activeList;
};

template <class T>
LoadAsset::AssetAsyncLoadDelegate<T> ResourceManager::WithParameter(
    ::LoadAsset::AssetAsyncLoadParameterDelegate<T> callBack, int parameter) {
    if (!callBack) return nullptr;
    return [callBack = std::move(callBack), parameter](KrAssetBundle::Result<T> resource) {
        callBack(std::move(resource), parameter);
    };
}

template <class T>
int ResourceManager::StartLoadAssetAsync(const std::string& assetName, ::LoadAsset::AssetAsyncLoadDelegate<T> callBack,
                                         const AssetLoadOptions& options, bool useObjectRef) {
    ::LoadAsset* request =
        CreateLoadResource(assetName, {.notRelease = options.notRelease, .isAssetBundle = !options.useResourceFolder});
    if (!request) return _invalidAsyncID;
    if (useObjectRef) request->SetUseObjectRef();
    StartRoutine(::LoadAsset::LoadingResourceAsync<T>(engine::Handle<::LoadAsset>(request),
                                                      DalboVx::GetUseResourceType(), options, std::move(callBack)));
    return request->GetID();
}

template <class T>
int ResourceManager::LoadResourceAsync(KrResourceType resourceType, const std::string& assetPath,
                                       ::LoadAsset::AssetAsyncLoadDelegate<T> callBack,
                                       const AssetLoadOptions& options) {
    return LoadAssetAsync<T>(GetAssetName(assetPath, resourceType, options.useResourceFolder), std::move(callBack),
                             ForKind(resourceType, options));
}

template <class T>
int ResourceManager::LoadResourceAsync(KrResourceType resourceType, const std::string& assetPath,
                                       ::LoadAsset::AssetAsyncLoadParameterDelegate<T> callBack, int parameter,
                                       const AssetLoadOptions& options) {
    return LoadAssetAsync<T>(GetAssetName(assetPath, resourceType, options.useResourceFolder), std::move(callBack),
                             parameter, ForKind(resourceType, options));
}

template <class T>
int ResourceManager::LoadAssetAsync(const std::string& assetName, ::LoadAsset::AssetAsyncLoadDelegate<T> callBack,
                                    const AssetLoadOptions& options) {
    return StartLoadAssetAsync<T>(assetName, std::move(callBack), options, false);
}

template <class T>
int ResourceManager::LoadAssetAsync(const std::string& assetName,
                                    ::LoadAsset::AssetAsyncLoadParameterDelegate<T> callBack, int parameter,
                                    const AssetLoadOptions& options) {
    return StartLoadAssetAsync<T>(assetName, WithParameter<T>(std::move(callBack), parameter), options, false);
}

template <class T>
int ResourceManager::LoadAssetAsync_ObjectRef(const std::string& assetName,
                                              ::LoadAsset::AssetAsyncLoadParameterDelegate<T> callBack, int parameter,
                                              const AssetLoadOptions& options) {
    return StartLoadAssetAsync<T>(assetName, WithParameter<T>(std::move(callBack), parameter), options, true);
}

template <class T>
KrAssetBundle::Result<T> ResourceManager::LoadAsset(const std::string& assetName, const AssetLoadOptions& options) {
    ::LoadAsset* request = CreateLoadResource(assetName, {.isAssetBundle = true});
    if (!request) return {};
    request->SetDelayRelease(2);
    return request->LoadingResource<T>(DalboVx::GetUseResourceType(), options);
}

template <class T>
KrAssetBundle::Result<T> ResourceManager::LoadResource(const std::string& path) {
    ::LoadAsset* request = CreateLoadResource(KrAssetBundle::ToLowerInvariant(path), {});
    if (!request) return {};
    return request->LoadingResource<T>(DalboVx::GetUseResourceType(), {});
}

template <class T>
KrAssetBundle::Result<T> ResourceManager::LoadResource(KrResourceType resourceType, const std::string& assetPath,
                                                       const AssetLoadOptions& options) {
    const std::string assetName = GetAssetName(assetPath, resourceType, options.useResourceFolder);
    if (!options.useResourceFolder) return LoadAsset<T>(assetName, ForKind(resourceType, options));
    engine::ResourcesFolder* resources = engine::BuiltinResources();
    if (!resources) {
        engine::log::Error("no built-in resources folder is set; \"{0}\" cannot be loaded from it", assetName);
        return {};
    }
    KrAssetBundle::Loaded<T> loaded =
        KrAssetBundle::AssetTraits<T>::From(resources->Load(assetName, KrAssetBundle::AssetTraits<T>::kType).asset);
    if (!loaded) return {};
    return KrAssetBundle::HandOver<T>(loaded, true, options.keepAcrossScenes);
}
