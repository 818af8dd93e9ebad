/*
 * Keeps the list of running asset requests and builds the names they load by. CreateLoadResource
 * puts a LoadAsset component on a child object and lists a handle to it; a routine or a
 * synchronous load then does the work, and OnUpdate releases the request once it reports that it
 * can go. Cancelling and dropping references only change state on a listed request, so the
 * clean-up still waits for a later OnUpdate. The bundle cache sits behind a static handle that
 * Initialize fills and Release empties; the calls here that use it do nothing while it is empty.
 */
#include "assets/ResourceManager.h"

#include "core/Build.h"

#include "engine/assets/TemplateAsset.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

void ResourceManager::Initialize() {
    engine::GameObject& object = GetGameObject().CreateChild("AssetBundleLoader");
    _assetBundleLoader = &object.AddComponent<KrAssetBundle::AssetBundleLoader>();
    KrAssetBundle::AssetBundleLoader::InitBasePath();
    engine::log::Debug("_assetBundleLoader Initialize!!!");
}

void ResourceManager::OnUpdate(float elapsedTime) {
    if (KrAssetBundle::AssetBundleLoader* loader = _assetBundleLoader.Get()) loader->OnUpdate(elapsedTime);
    // The index moves on only when nothing was erased: with A, B, C listed and B done, erasing
    // index 1 shifts C into slot 1, which must be looked at next.
    for (std::size_t i = 0; i < _activeList.size();) {
        ::LoadAsset* request = _activeList[i].Get();
        if (request) {
            // The delay is advanced before the check, so a countdown that ends in this pass can
            // release the request in the same pass.
            request->UpdateDelayRelease();
            if (request->CanRelease()) {
                ReleaseLoadResource(request);
                _activeList.erase(_activeList.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
        }
        ++i;
    }
    // Handles whose request was destroyed elsewhere are empty; the loop steps over them and this
    // sweep drops them.
    std::erase_if(_activeList, [](const engine::Handle<::LoadAsset>& request) { return !request; });
}

void ResourceManager::Release() {
    KrAssetBundle::AssetBundleLoader* loader = _assetBundleLoader.Get();
    if (!loader) return;
    engine::GameObject& object = loader->GetGameObject();
    object.SetParent(nullptr);
    engine::DestroyImmediate(&object);
    // The handle is static and outlives this manager, so it is emptied here; a second Release then
    // returns early.
    _assetBundleLoader.Reset();
}

void ResourceManager::Destroy() {
    if (ResourceManager* instance = FindInstance()) {
        // The cache goes first, while the manager's object that parents it still exists.
        instance->Release();
        engine::DestroyImmediate(&instance->GetGameObject());
    }
    DestroyInstance();
}

void ResourceManager::LoadAssetBundleManifest() {
    if (KrAssetBundle::AssetBundleLoader* loader = _assetBundleLoader.Get()) loader->LoadAssetBundleManifest();
}

int ResourceManager::LoadSceneAsync(const std::string& sceneName, SceneType sceneType, bool additive,
                                    ::LoadAsset::SceneAsyncLoadDelegate callBack) {
    ::LoadAsset* request = CreateLoadResource(GetSceneAssetName(sceneType, sceneName, false), {});
    if (!request) return _invalidAsyncID;
    // The routine gets a handle instead of the raw pointer, so it can tell when the request's
    // object has been destroyed while it was waiting.
    StartRoutine(::LoadAsset::LoadSceneAsync(engine::Handle<::LoadAsset>(request), DalboVx::GetUseResourceType(),
                                             sceneName, sceneType, additive, std::move(callBack)));
    return request->GetID();
}

// Marks the first request with this id and leaves it listed. Ids count up from 0, so passing
// _invalidAsyncID (-1) matches nothing.
void ResourceManager::CancelLoadResourceAsync(int asyncID) {
    for (const engine::Handle<::LoadAsset>& request : _activeList)
        if (request && request->GetID() == asyncID) {
            request->SetCancel();
            return;
        }
}

void ResourceManager::CancelAllAsyncLoad() {
    for (const engine::Handle<::LoadAsset>& request : _activeList)
        if (request && !request->IsNotRelease()) request->SetCancel();
}

// Clears the notRelease mark, after which CancelAllAsyncLoad covers the request too.
void ResourceManager::ReleasePreLoad(int id) {
    for (const engine::Handle<::LoadAsset>& request : _activeList)
        if (request && request->GetID() == id) {
            request->SetNotRelease(false);
            return;
        }
}

// Rebuilds the bundle name from kind and path as the loads by kind do, then acts on one request at
// most. Requests whose count is already 0 are skipped, so a repeated call can reach another
// request on the same bundle.
void ResourceManager::ReleaseObjectRef(KrResourceType resourceType, const std::string& assetPath) {
    const std::string bundleName = GetAssetBundleName(GetAssetName(assetPath, resourceType, false));
    for (const engine::Handle<::LoadAsset>& request : _activeList)
        if (request && request->IsUseObjectRef() && request->GetObjectRefCount() > 0 &&
            request->IsSameAssetBundleName(bundleName)) {
            request->ReleaseObjectRef();
            return;
        }
}

::LoadAsset* ResourceManager::CreateLoadResource(const std::string& assetName,
                                                const ::LoadAsset::ReleaseRules& rules) {
    // A request made while the manager goes would die with it before its load ends.
    if (GetGameObject().IsDestroyPending()) {
        engine::log::Error("failed create loadasset");
        return nullptr;
    }
    engine::GameObject& object = GetGameObject().CreateChild("LoadAsset");
    ::LoadAsset& request = object.AddComponent<::LoadAsset>();
    request.SetID(_asyncID++);
    _activeList.emplace_back(&request);
    request.SetAssetName(assetName, GetAssetBundleName(assetName), rules);
    return &request;
}

void ResourceManager::ReleaseLoadResource(::LoadAsset* loadAsset) {
    if (!loadAsset) {
        engine::log::Error("LoadAsset is null");
        return;
    }
    loadAsset->Release();
    engine::GameObject& object = loadAsset->GetGameObject();
    // Destroy takes effect later in the frame, so detaching takes the object out of the manager's
    // children at once. The list entry is left to the caller or to OnUpdate's sweep.
    object.SetParent(nullptr);
    engine::Destroy(&object);
}

std::string ResourceManager::GetAssetName(const std::string& assetPath, KrResourceType resourceType,
                                          bool useResourcesFolder) {
    // A resources-folder path is passed through with its case kept and no extension added.
    if (useResourcesFolder) return assetPath;
    return KrAssetBundle::ToLowerInvariant(Build::_editorResourceBasePath + assetPath +
                                           Build::GetAssetExtension(resourceType));
}

std::string ResourceManager::GetAssetBundleName(const std::string& assetName) {
    return fmt::format("{0}{1}", assetName, Build::_assetBundleExtension);
}

// The scene type does not affect the name, so a scene resolves to the same bundle for every slot.
std::string ResourceManager::GetSceneAssetName(SceneType, const std::string& sceneName, bool useResourceFolder) {
    if (useResourceFolder) return sceneName;
    return KrAssetBundle::ToLowerInvariant(fmt::format("{0}{1}{2}/{3}{4}", Build::_editorResourceBasePath,
                                                       Build::_sceneBasePath, "", sceneName,
                                                       Build::GetAssetExtension(KrResourceType::Scene)));
}

engine::GameObject& ResourceManager::CreateSceneObject(const std::string& name) {
    engine::GameObject& object = engine::GameObject::Create(name);
    SetKeepAcrossScenes(&object);
    return object;
}

engine::GameObject* ResourceManager::CreateSceneObject(engine::TemplateAsset& templateAsset) {
    engine::TemplateResult<engine::GameObject> instance = templateAsset.Instantiate(nullptr);
    // A failed instantiation gives null, and nothing is marked to survive scene loads.
    if (!instance) return nullptr;
    SetKeepAcrossScenes(instance.Value());
    return instance.Value();
}
