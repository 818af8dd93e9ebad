#pragma once
// Named scenes built by registered builders, loaded alone or beside the others, and the
// keep-across-loads scene that holds the objects marked DontDestroyOnLoad.
//
// Loads and unloads asked for during a frame are carried out at the end of that frame, after
// the deferred destroys (so the code that asked keeps running safely); asked for outside a frame
// they happen at once. A single-mode load destroys the objects of every loaded scene except the
// keep-across-loads scene, then builds the new scene and makes it active. Building happens in a
// ConstructionScope: the new objects wake after the builder has filled the scene, and start in
// the next update step. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Scene;

enum class LoadSceneMode { Single, Additive };

using SceneBuilder = std::function<void(Scene&)>;

// The progress of one load or unload request.
class SceneOperation {
public:
    explicit SceneOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}
    const std::string& SceneName() const { return sceneName_; }
    bool IsDone() const { return done_; }
    // Done and carried out (false when the scene was unknown or could not be unloaded).
    bool Succeeded() const { return succeeded_; }

private:
    friend class SceneManager;
    std::string sceneName_;
    bool done_ = false;
    bool succeeded_ = false;
};

class SceneManager {
public:
    // The name of the scene that holds the objects kept across loads.
    static constexpr std::string_view kKeepAcrossLoadsName = "DontDestroyOnLoad";

    SceneManager();
    ~SceneManager();

    // Registers (or replaces) the builder of the scene `name`.
    void RegisterBuilder(std::string name, SceneBuilder builder);
    bool HasBuilder(std::string_view name) const;

    // An unknown name is logged as an error and answered with a done, failed operation.
    std::shared_ptr<const SceneOperation> LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Unloading the only loaded scene, or one that is not loaded, fails (logged).
    std::shared_ptr<const SceneOperation> UnloadScene(std::string_view name);

    // The scene new root objects go to.
    Scene* ActiveScene() const { return active_; }
    // Refused (false) for a scene that is not loaded.
    bool SetActiveScene(Scene& scene);
    Scene* GetSceneByName(std::string_view name) const;
    // Loaded scenes in load order, without the keep-across-loads scene.
    std::vector<Scene*> LoadedScenes() const;
    Scene& KeepAcrossLoadsScene() const { return *keepAcrossLoads_; }

    // Moves the root object `object` (and so its tree) to the keep-across-loads scene. An object
    // with a parent is refused (logged).
    void DontDestroyOnLoad(GameObject& object);

    // Carries out the requests made during the frame (the engine calls it).
    void ApplyPending();
    // Destroys every scene's objects (the engine calls it when it shuts down).
    void DestroyAll();

private:
    struct Request {
        enum class Kind { Load, Unload } kind;
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<SceneOperation> operation;
    };
    void Load(Request& request);
    void Unload(Request& request);
    void DestroyScene(Scene& scene);

    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> keepAcrossLoads_;
    Scene* active_ = nullptr;
    std::vector<Request> pending_;
    bool applying_ = false;
};

// Marks `object`'s tree to survive scene loads (SceneManager::DontDestroyOnLoad of the engine).
void DontDestroyOnLoad(GameObject& object);

}  // namespace engine
