#pragma once
// A scene object: a name, a tag, an active flag, a place in the tree of its scene, a
// transform and components. The tree owns objects; see Object.h for handles and destruction.
//
// Activation: an object is active in the hierarchy when it and all its ancestors are active.
// Changing that runs OnEnable / OnDisable on the enabled components of the object and of its
// descendants (parents before children), and Awake on components that have not woken yet.
// Main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;
class Transform;
class RectTransform;

enum class TransformKind { Transform, Rect };
// SetParent: keep the world position, rotation and scale (the local values change), or keep the
// local values (the object moves with its new parent).
enum class ParentMode { KeepWorld, KeepLocal };
enum class Inactive { Exclude, Include };

class GameObject final : public Object {
public:
    // A new active root object in the active scene, or in `scene`.
    static GameObject& Create(std::string name = "GameObject", TransformKind kind = TransformKind::Transform);
    static GameObject& Create(std::string name, Scene& scene, TransformKind kind = TransformKind::Transform);
    // A new active last child, at the parent's origin.
    GameObject& CreateChild(std::string name, TransformKind kind = TransformKind::Transform);

    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Scene& GetScene() const { return *scene_; }
    Transform& GetTransform() const { return *transform_; }
    // The RectTransform of a UI object, else nullptr.
    RectTransform* GetRectTransform() const;

    // Tree.
    GameObject* Parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    // The child at `index`, or nullptr when out of range.
    GameObject* GetChild(std::size_t index) const;
    std::vector<GameObject*> Children() const;
    // Moves this object under `parent` as its last child (nullptr: a root of the object's
    // scene). Refused (logged) when `parent` is this object or one of its descendants.
    void SetParent(GameObject* parent, ParentMode mode = ParentMode::KeepWorld);
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // True for `ancestor` itself and for its descendants.
    bool IsChildOf(const GameObject& ancestor) const;

    // The descendant at a relative path of child names ("Viewport/Content/Item"), inactive ones
    // included; nullptr when any step is missing. The first child with a matching name is taken.
    GameObject* FindChild(std::string_view path) const;
    // The first descendant named `name`, depth-first (each object before its children).
    GameObject* FindDescendant(std::string_view name) const;
    // An active object in the loaded scenes (the keep-across-loads scene last), depth-first
    // through the roots in scene order: the first named `nameOrPath`, or with a "/" the first
    // whose name and ancestors' names end with that path ("Panel/Button"); a leading "/" makes
    // the path start at a root ("/Canvas/Panel"). Objects waiting for their deferred destruction
    // are not found.
    static GameObject* Find(std::string_view nameOrPath);

    // Components.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T> && !std::is_base_of_v<Transform, T>,
                      "AddComponent takes a component type other than a transform");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        AddComponent(std::move(component));
        return added;
    }
    Component& AddComponent(std::unique_ptr<Component> component);
    // Adds a component of a registered type; nullptr (logged) when the name is not registered.
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_)
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !IsGone(*component)) return typed;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_)
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !IsGone(*component)) found.push_back(typed);
        return found;
    }
    // This object's first, else its descendants', depth-first. Inactive objects are skipped
    // unless asked for.
    template <class T>
    T* GetComponentInChildren(Inactive inactive = Inactive::Exclude) const {
        T* found = nullptr;
        VisitSelfAndDescendants(inactive, [&](const GameObject& object) {
            found = object.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(Inactive inactive = Inactive::Exclude) const {
        std::vector<T*> found;
        VisitSelfAndDescendants(inactive, [&](const GameObject& object) {
            for (T* component : object.GetComponents<T>()) found.push_back(component);
            return true;
        });
        return found;
    }
    // This object's, else the nearest ancestor's.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* object = this; object; object = object->parent_)
            if (T* component = object->GetComponent<T>()) return component;
        return nullptr;
    }
    // Every component, the transform first.
    std::vector<Component*> GetAllComponents() const;
    // Removes the first component of type T at once (its OnDisable and OnDestroy run).
    template <class T>
    bool RemoveComponent() {
        T* component = GetComponent<T>();
        if (!component) return false;
        DestroyImmediate(component);
        return true;
    }

    // Calls `operation` (a named operation, see TypeRegistry) on every component of this object
    // whose type has it. Answers whether a call took place (an argument that does not parse, or
    // a throwing operation, counts as not); no receiver, an inactive object and failed calls are
    // logged as errors.
    bool SendMessage(std::string_view operation, std::optional<std::string> argument = {});

    // Walks this object and its descendants depth-first while `visit` answers true.
    bool VisitSelfAndDescendants(Inactive inactive, const std::function<bool(const GameObject&)>& visit) const;

private:
    friend class Scene;
    friend class SceneManager;
    friend struct EngineAccess;
    friend class Component;

    GameObject(std::string name, Scene& scene, TransformKind kind);
    // The list this object sits in: its parent's children or its scene's roots.
    std::vector<std::unique_ptr<GameObject>>& Siblings() const;
    static bool IsGone(const Component& component);

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool beingDestroyed_ = false;
    Scene* scene_;
    GameObject* parent_ = nullptr;
    Transform* transform_ = nullptr;  // components_[0]
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

namespace detail {
// Walks the active objects of the loaded scenes (the keep-across-loads scene last).
void VisitActiveObjects(const std::function<bool(const GameObject&)>& visit);
}  // namespace detail

// The first component of type T on an active object in the loaded scenes, or nullptr. Objects
// and components waiting for their deferred destruction are not found.
template <class T>
T* FindObjectOfType() {
    T* found = nullptr;
    detail::VisitActiveObjects([&](const GameObject& object) {
        for (T* component : object.GetComponents<T>())
            if (!component->IsDestroyPending()) {
                found = component;
                return false;
            }
        return true;
    });
    return found;
}
template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> found;
    detail::VisitActiveObjects([&](const GameObject& object) {
        for (T* component : object.GetComponents<T>())
            if (!component->IsDestroyPending()) found.push_back(component);
        return true;
    });
    return found;
}

// Finds the object (GameObject::Find) and sends it the message. Answers false, logged, when the
// object is missing or nothing on it has the operation.
bool SendMessage(std::string_view objectNameOrPath, std::string_view operation,
                 std::optional<std::string> argument = {});

// While a scope is open, components added anywhere don't get Awake or OnEnable yet. When the
// outermost scope closes, each of them whose object is then active gets Awake and, if enabled,
// OnEnable, in the order they were added. Builders of object trees (scene builders, templates)
// use it so that hooks see the whole tree with its fields set.
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

}  // namespace engine
