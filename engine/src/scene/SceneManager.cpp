/*
 * Loads and unloads scenes through a queue of requests. Inside a frame, or while other requests
 * are being applied, a request waits; otherwise it is carried out before the call returns. One
 * extra scene, held apart from the loaded ones, keeps the objects that survive loads. The active
 * scene is a raw pointer into the owned list, so each step that removes scenes must also reset it.
 */
#include "engine/scene/SceneManager.h"

#include "../core/EngineState.h"
#include "Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

SceneManager::SceneManager() : keepAcrossLoads_(std::make_unique<Scene>(std::string(kKeepAcrossLoadsName))) {
    keepAcrossLoads_->loaded_ = true;
    // Objects made before any load have a scene to live in.
    auto initial = std::make_unique<Scene>("Untitled");
    initial->loaded_ = true;
    // Taken before the move below, which empties the local pointer but leaves the scene at its
    // address.
    active_ = initial.get();
    scenes_.push_back(std::move(initial));
}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterBuilder(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::HasBuilder(std::string_view name) const { return builders_.find(name) != builders_.end(); }

// The returned operation reports progress: done once the request has been handled, succeeded only
// if it was carried out. An unknown name comes back done at once and is never queued.
std::shared_ptr<const SceneOperation> SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    auto operation = std::make_shared<SceneOperation>(std::string(name));
    if (!HasBuilder(name)) {
        log::Error("There is no scene \"{0}\" to load; register its builder first", name);
        operation->done_ = true;
        return operation;
    }
    pending_.push_back({Request::Kind::Load, std::string(name), mode, operation});
    if (!Engine::Current().InFrame() && !applying_) ApplyPending();
    return operation;
}

// The name is looked up when the request is applied, so a scene whose load is queued ahead of it
// can be unloaded too.
std::shared_ptr<const SceneOperation> SceneManager::UnloadScene(std::string_view name) {
    auto operation = std::make_shared<SceneOperation>(std::string(name));
    pending_.push_back({Request::Kind::Unload, std::string(name), LoadSceneMode::Additive, operation});
    if (!Engine::Current().InFrame() && !applying_) ApplyPending();
    return operation;
}

bool SceneManager::SetActiveScene(Scene& scene) {
    // The scene for kept objects is marked as loaded as well, so it needs its own test.
    if (!scene.IsLoaded() || &scene == keepAcrossLoads_.get()) {
        log::Error("The scene \"{0}\" cannot be made active: it is not a loaded scene", scene.Name());
        return false;
    }
    active_ = &scene;
    return true;
}

// Additive loads can bring in the same name twice; the one loaded first is returned.
Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& scene : scenes_)
        if (scene->Name() == name) return scene.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> loaded;
    for (const auto& scene : scenes_) loaded.push_back(scene.get());
    return loaded;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    if (object.Parent()) {
        log::Warning("DontDestroyOnLoad works on root objects only; \"{0}\" has a parent and stays in its scene",
                     object.Name());
        return;
    }
    if (&object.GetScene() == keepAcrossLoads_.get()) return;
    auto& roots = object.GetScene().roots_;
    auto found = std::find_if(roots.begin(), roots.end(), [&](const auto& root) { return root.get() == &object; });
    // Moves ownership without destroying the object, so no hooks run and pointers to it stay
    // valid.
    std::unique_ptr<GameObject> moved = std::move(*found);
    roots.erase(found);
    EngineAccess::SetScene(*moved, *keepAcrossLoads_);
    keepAcrossLoads_->roots_.push_back(std::move(moved));
}

void SceneManager::ApplyPending() {
    applying_ = true;
    // Requests made by hooks or builders during the loop go into the emptied list and wait for a
    // later call, so this loop never changes under itself.
    std::vector<Request> requests = std::move(pending_);
    pending_.clear();
    for (Request& request : requests) {
        if (request.kind == Request::Kind::Load) Load(request);
        else Unload(request);
        // Set for refused requests too, so waiting code does not wait forever.
        request.operation->done_ = true;
    }
    applying_ = false;
}

void SceneManager::Load(Request& request) {
    auto builder = builders_.find(request.name);
    if (builder == builders_.end()) return;  // checked when asked; kept safe anyway

    // Single mode clears all scenes in the list; the scene for kept objects is not in it and
    // stays.
    if (request.mode == LoadSceneMode::Single) {
        std::vector<Scene*> old = LoadedScenes();
        for (Scene* scene : old) DestroyScene(*scene);
        scenes_.clear();
        // The old pointer would refer to a freed scene. Null also tells the end of this method to
        // make the new scene active.
        active_ = nullptr;
    }

    scenes_.push_back(std::make_unique<Scene>(request.name));
    Scene& scene = *scenes_.back();
    Scene* previousActive = active_;
    {
        // Awake is held back while the builder runs, so it can find objects that are built later.
        // The loaded flag and the active scene are both settled before this scope closes.
        ConstructionScope scope;
        // Objects the builder creates without naming a scene go to the new one.
        active_ = &scene;
        try {
            builder->second(scene);
        } catch (const std::exception& error) {
            // Objects made before the failure stay in the scene.
            log::Error("Building the scene \"{0}\" failed: {1}", request.name, error.what());
        }
        scene.loaded_ = true;
        // An additive load keeps the former active scene; after a single load there is none, so
        // the new one takes over.
        active_ = previousActive ? previousActive : &scene;
    }
    request.operation->succeeded_ = true;
}

void SceneManager::Unload(Request& request) {
    Scene* scene = GetSceneByName(request.name);
    if (!scene) {
        log::Error("The scene \"{0}\" cannot be unloaded: it is not loaded", request.name);
        return;
    }
    // Keeps at least one scene in the list, so there is one left to become active below.
    if (scenes_.size() == 1) {
        log::Error("The scene \"{0}\" cannot be unloaded: it is the only loaded scene; load another one first",
                   request.name);
        return;
    }
    // Hooks run while the scene is still in the list, and its entry is searched for only
    // afterwards.
    DestroyScene(*scene);
    auto found = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
    std::unique_ptr<Scene> doomed = std::move(*found);
    scenes_.erase(found);
    // With A and B loaded and B active, unloading B makes A active.
    if (active_ == scene) active_ = scenes_.front().get();
    request.operation->succeeded_ = true;
}

void SceneManager::DestroyScene(Scene& scene) {
    // Hooks that run during the destruction may add objects to the scene; they go too.
    // Roots already being destroyed further up the stack are left to that call.
    for (;;) {
        // Handles are needed because a hook of one root may destroy another root in this list.
        // Leaving out roots already under destruction also lets the loop end: DestroyNow returns
        // at once for them, so they would come back in every round.
        std::vector<Handle<GameObject>> roots;
        for (GameObject* root : scene.RootObjects())
            if (!root->beingDestroyed_) roots.emplace_back(root);
        if (roots.empty()) break;
        for (Handle<GameObject>& root : roots)
            if (root) EngineAccess::DestroyNow(*root);
    }
    scene.loaded_ = false;
}

// Kept objects go last, so they are still there for the hooks of the other scenes. The scenes
// themselves stay in the list, empty and marked as not loaded.
void SceneManager::DestroyAll() {
    for (Scene* scene : LoadedScenes()) DestroyScene(*scene);
    DestroyScene(*keepAcrossLoads_);
}

void DontDestroyOnLoad(GameObject& object) { Scenes().DontDestroyOnLoad(object); }

}  // namespace engine
