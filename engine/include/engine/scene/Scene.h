#pragma once
// One loaded scene: a name and its root objects. Scenes are created and destroyed by the
// SceneManager; a Scene* stays valid until that scene is unloaded. Main thread only.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    // True once its builder has run, until it is unloaded.
    bool IsLoaded() const { return loaded_; }

    std::vector<GameObject*> RootObjects() const;
    std::size_t RootCount() const { return roots_.size(); }
    // The object at a path from a root ("Canvas/Panel/Button"), inactive ones included.
    GameObject* FindChild(std::string_view path) const;
    // The first object named `name`, depth-first over the roots in order, inactive included.
    GameObject* FindDescendant(std::string_view name) const;

private:
    friend class GameObject;
    friend class SceneManager;
    friend struct EngineAccess;

    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
