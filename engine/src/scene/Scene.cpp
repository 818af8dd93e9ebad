/*
 * Owns the root objects of a scene and searches them by path or by name. Callers get raw pointers
 * that are valid only while the scene, or whoever takes over the root, keeps the object.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(roots_.size());
    for (const auto& root : roots_) roots.push_back(root.get());
    return roots;
}

GameObject* Scene::FindChild(std::string_view path) const {
    std::size_t slash = path.find('/');
    // For "a/b/c" the root name is "a" and "b/c" goes to the root's own search. Without a slash
    // the whole path is the root name.
    std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->Name() != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        // Roots may share a name, so a miss below one root moves on to the next.
        if (GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Searches one root's whole tree before the next root, so a deep match under an earlier root wins
// over a later root itself.
GameObject* Scene::FindDescendant(std::string_view name) const {
    for (const auto& root : roots_) {
        if (root->Name() == name) return root.get();
        if (GameObject* found = root->FindDescendant(name)) return found;
    }
    return nullptr;
}

}  // namespace engine
