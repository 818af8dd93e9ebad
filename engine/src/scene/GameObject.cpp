/*
 * Keeps the tree of game objects and the components on each. An object is owned by its parent's
 * `children_` or, as a root, by its scene's `roots_`; `parent_` and `scene_` only point back.
 * Siblings picks the list that holds an object, and reparenting and reordering move the owning
 * pointer, so the object's address stays the same. When an object's effective active state
 * changes, EngineAccess is told so that the change reaches the components. Searches and messages
 * walk this same tree.
 */
#include "engine/scene/GameObject.h"

#include "../core/EngineState.h"
#include "Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace engine {
namespace {

// Empty parts are kept so that callers can refuse them: "a//b" gives "a", "", "b". The parts are
// views into `path` and last no longer than its text.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // `<=` and not `<`: a trailing slash then gives an empty last part, and an empty path gives
    // one empty part.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// True when `object` and its ancestors end with the names in `parts` (the last part is the
// object itself); anchored: the first part must be a root.
bool MatchesPath(const GameObject& object, const std::vector<std::string_view>& parts, bool anchored) {
    // Climbs from the object while reading the parts from last to first. "Panel/Button" matches a
    // Button directly under a Panel at any depth; anchored, the climb must also have gone past the
    // root, so that Panel has no parent.
    const GameObject* current = &object;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (!current || current->Name() != *part) return false;
        current = current->Parent();
    }
    return !anchored || current == nullptr;
}

}  // namespace

GameObject::GameObject(std::string name, Scene& scene, TransformKind kind) : name_(std::move(name)), scene_(&scene) {
    std::unique_ptr<Transform> transform =
        kind == TransformKind::Rect ? std::make_unique<RectTransform>() : std::make_unique<Transform>();
    transform->gameObject_ = this;
    // The transform does not pass through EngineAccess::Added as other components do, so it is
    // marked awake here.
    transform->awoken_ = true;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, TransformKind kind) {
    // The active scene is dereferenced, so there must be one.
    return Create(std::move(name), *Scenes().ActiveScene(), kind);
}

GameObject& GameObject::Create(std::string name, Scene& scene, TransformKind kind) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), scene, kind));
    // Taken before the move below empties `object`; the GameObject itself does not move.
    GameObject& created = *object;
    scene.roots_.push_back(std::move(object));
    return created;
}

GameObject& GameObject::CreateChild(std::string name, TransformKind kind) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), *scene_, kind));
    GameObject& created = *object;
    created.parent_ = this;
    children_.push_back(std::move(object));
    return created;
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* object = this; object; object = object->parent_)
        if (!object->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // The state is compared across the whole chain of parents: under an inactive parent, switching
    // the own flag changes nothing effective and wakes nobody.
    bool before = ActiveInHierarchy();
    activeSelf_ = active;
    bool after = ActiveInHierarchy();
    if (before != after && !beingDestroyed_) EngineAccess::Propagate(*this, after);
}

RectTransform* GameObject::GetRectTransform() const { return dynamic_cast<RectTransform*>(transform_); }

GameObject* GameObject::GetChild(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

// Returns a copy of the list, so adding or moving children while looping over it does not upset
// the loop.
std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> children;
    children.reserve(children_.size());
    for (const auto& child : children_) children.push_back(child.get());
    return children;
}

// The result is the live list and depends on `parent_`, so a caller that changes the parent must
// fetch it first.
std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const {
    return parent_ ? parent_->children_ : scene_->roots_;
}

// An object counts as a child of itself, which SetParent uses to refuse both itself and its
// descendants.
bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* object = this; object; object = object->parent_)
        if (object == &ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* parent, ParentMode mode) {
    if (parent == parent_) return;
    // Accepting this would close a loop of parents, and the walks up through `parent_` would not
    // end.
    if (parent && parent->IsChildOf(*this)) {
        log::Error("\"{0}\" cannot become a child of \"{1}\": that is itself or one of its descendants", name_,
                   parent->name_);
        return;
    }
    // Read before the object is relinked, because world values depend on the parent.
    Vector3 worldPosition = transform_->Position();
    Quaternion worldRotation = transform_->Rotation();
    Vector3 worldScale = transform_->LossyScale();
    bool before = ActiveInHierarchy();

    auto& from = Siblings();
    auto found = std::find_if(from.begin(), from.end(), [&](const auto& o) { return o.get() == this; });
    // `self` keeps the object alive while it is in neither list; erasing the entry without this
    // move would destroy it.
    std::unique_ptr<GameObject> self = std::move(*found);
    from.erase(found);

    parent_ = parent;
    if (parent) {
        // The new parent may belong to another scene. An object that becomes a root stays in the
        // scene it is in.
        EngineAccess::SetScene(*this, *parent->scene_);
        parent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }

    if (mode == ParentMode::KeepWorld) {
        transform_->SetPosition(worldPosition);
        transform_->SetRotation(worldRotation);
        // A world scale of 6 under a parent of scale 2 becomes a local scale of 3. An axis on
        // which the parent's scale is 0 gets 0, as no local scale could restore the old size
        // there.
        Vector3 parentScale = parent ? parent->transform_->LossyScale() : Vector3{1, 1, 1};
        auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
        transform_->SetLocalScale(
            {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y), divide(worldScale.z, parentScale.z)});
    }

    // The own flag has not changed, but moving to or from an inactive parent can change the
    // effective state.
    bool after = ActiveInHierarchy();
    if (before != after && !beingDestroyed_) EngineAccess::Propagate(*this, after);
}

std::size_t GameObject::SiblingIndex() const {
    auto& siblings = Siblings();
    auto found = std::find_if(siblings.begin(), siblings.end(), [&](const auto& o) { return o.get() == this; });
    return static_cast<std::size_t>(found - siblings.begin());
}

void GameObject::SetSiblingIndex(std::size_t index) {
    auto& siblings = Siblings();
    std::size_t current = SiblingIndex();
    // An index past the end means the last place. The list holds at least this object, so size() -
    // 1 does not wrap.
    index = std::min(index, siblings.size() - 1);
    if (index == current) return;
    std::unique_ptr<GameObject> self = std::move(siblings[current]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(current));
    // The index counts after the removal: in A, B, C, D, moving A to 2 gives B, C, A, D.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(Siblings().size() - 1); }

// Each part takes the first direct child of that name and the search does not go back: if two
// children are called "Panel", only the first is searched for "Panel/Button". Inactive children
// are found too.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    for (std::string_view part : SplitPath(path)) {
        if (part.empty()) return nullptr;
        auto found = std::find_if(current->children_.begin(), current->children_.end(),
                                  [&](const auto& child) { return child->name_ == part; });
        if (found == current->children_.end()) return nullptr;
        current = found->get();
    }
    return current == this ? nullptr : const_cast<GameObject*>(current);
}

// Depth first: a child's whole subtree is searched before the next child, so a deep match there
// comes before a shallow one further on.
GameObject* GameObject::FindDescendant(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
        if (GameObject* found = child->FindDescendant(name)) return found;
    }
    return nullptr;
}

// A leading slash ties the path to a root object; without it the path may end at any depth. Only
// active objects are visited, and the first match wins.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    bool anchored = nameOrPath.starts_with('/');
    if (anchored) nameOrPath.remove_prefix(1);
    std::vector<std::string_view> parts = SplitPath(nameOrPath);
    // Refuses "", "/" and "a//b" before any object is visited.
    if (std::any_of(parts.begin(), parts.end(), [](std::string_view p) { return p.empty(); })) return nullptr;
    const GameObject* found = nullptr;
    detail::VisitActiveObjects([&](const GameObject& object) {
        if (MatchesPath(object, parts, anchored)) found = &object;
        // Returning false ends the walk at the first match.
        return found == nullptr;
    });
    return const_cast<GameObject*>(found);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    // The transform passed in is destroyed on return, so callers must go on with the returned
    // reference, which is the existing transform.
    if (dynamic_cast<Transform*>(component.get())) {
        log::Error("\"{0}\" already has its transform; a second one is not added", name_);
        return *transform_;
    }
    component->gameObject_ = this;
    Component& added = *component;
    components_.push_back(std::move(component));
    // Called last, so that whatever it runs finds the component already linked to its object and
    // in the list.
    EngineAccess::Added(added);
    return added;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* type = TypeRegistry::Global().Find(typeName);
    if (!type || !type->IsComponent()) {
        log::Error("There is no component type \"{0}\" to add to \"{1}\"; register it with ComponentRegistration",
                   typeName, name_);
        return nullptr;
    }
    return &AddComponent(type->Create());
}

bool GameObject::IsGone(const Component& component) { return component.beingDestroyed_; }

// Leaves out components that are being destroyed but are still in the list.
std::vector<Component*> GameObject::GetAllComponents() const {
    std::vector<Component*> all;
    all.reserve(components_.size());
    for (const auto& component : components_)
        if (!IsGone(*component)) all.push_back(component.get());
    return all;
}

bool GameObject::SendMessage(std::string_view operation, std::optional<std::string> argument) {
    if (!ActiveInHierarchy()) {
        log::Error("SendMessage {0} to \"{1}\": the object is inactive and gets no messages", operation, name_);
        return false;
    }
    // An operation may destroy other components or this object, so the receivers are held by
    // handles and each is checked again just before its call. After the first call no member is
    // touched.
    std::vector<Handle<Component>> receivers;
    for (Component* component : GetAllComponents()) receivers.emplace_back(component);
    std::string objectName = name_;  // the object may not survive its messages
    bool received = false;
    bool delivered = false;
    for (Handle<Component>& receiver : receivers) {
        if (!receiver) continue;
        const TypeInfo* type = TypeRegistry::Global().FindFor(*receiver);
        if (!type || !type->FindOperation(operation)) continue;
        // `received` says that some component has the operation, `delivered` that a call
        // succeeded. A call that failed has logged its own error, so the "no receiver" message is
        // left for the case where nobody has the operation.
        received = true;
        std::string where = type->Name() + "." + std::string(operation) + " on \"" + objectName + "\"";
        std::string error;
        // An exception derived from std::exception is logged here, and the remaining receivers
        // still get the message.
        try {
            if (type->Call(*receiver, operation, argument, error)) delivered = true;
            else log::Error("SendMessage {0} failed: {1}", where, error);
        } catch (const std::exception& e) {
            log::Error("SendMessage {0} threw: {1}", where, e.what());
        }
    }
    if (!received) log::Error("SendMessage {0} has no receiver on \"{1}\"", operation, objectName);
    return delivered;
}

bool GameObject::VisitSelfAndDescendants(Inactive inactive,
                                         const std::function<bool(const GameObject&)>& visit) const {
    // Returning true skips this branch but lets the walk go on with the siblings; false stands for
    // a visitor that asked to stop and ends the whole walk.
    if (inactive == Inactive::Exclude && !ActiveInHierarchy()) return true;
    if (!visit(*this)) return false;
    for (const auto& child : children_)
        if (!child->VisitSelfAndDescendants(inactive, visit)) return false;
    return true;
}

// Goes through the loaded scenes in order and the scene kept across loads last, parents before
// children. A false from `visit` ends the walk over all scenes.
void detail::VisitActiveObjects(const std::function<bool(const GameObject&)>& visit) {
    SceneManager& scenes = Scenes();
    std::vector<Scene*> order = scenes.LoadedScenes();
    order.push_back(&scenes.KeepAcrossLoadsScene());
    std::function<bool(const GameObject&)> walk = [&](const GameObject& object) {
        // The object's own flag is enough, as its parents were checked on the way down. Skipping
        // an object skips everything below it.
        if (!object.ActiveSelf() || object.IsDestroyPending()) return true;
        if (!visit(object)) return false;
        for (GameObject* child : object.Children())
            if (!walk(*child)) return false;
        return true;
    };
    for (Scene* scene : order)
        for (GameObject* root : scene->RootObjects())
            if (!walk(*root)) return;
}

bool SendMessage(std::string_view objectNameOrPath, std::string_view operation, std::optional<std::string> argument) {
    GameObject* object = GameObject::Find(objectNameOrPath);
    if (!object) {
        log::Error("SendMessage {0}: there is no active object \"{1}\"", operation, objectNameOrPath);
        return false;
    }
    return object->SendMessage(operation, std::move(argument));
}

// Scopes nest by counting: with two open, the inner one's end takes the depth from 2 to 1 and does
// nothing more, and the outer one's end reaches 0 and flushes the components gathered meanwhile.
ConstructionScope::ConstructionScope() { ++CurrentState().constructionDepth; }

ConstructionScope::~ConstructionScope() {
    if (--CurrentState().constructionDepth == 0) EngineAccess::FlushConstructed();
}

}  // namespace engine
