#pragma once
// Interface templates of the built-in resources ("UI/Popup/PopupCommon", resources/UI/README.md)
// placed under a parent with their own layout kept, as the screens open popups and pages.
// Main thread only.
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

#include <string_view>

namespace UiTemplates {

// A new instance of the template under `parent` (nullptr: a root of the active scene), or
// nullptr when it does not load (logged with the reason).
engine::GameObject* Instantiate(std::string_view name, engine::GameObject* parent);

// The same, answering the instance's first T (inactive objects included). An instance without
// a T is logged and destroyed.
template <class T>
T* InstantiateWith(std::string_view name, engine::GameObject* parent) {
    engine::GameObject* root = Instantiate(name, parent);
    if (!root) return nullptr;
    if (T* component = root->GetComponentInChildren<T>(engine::Inactive::Include)) return component;
    engine::log::Error("the template \"{0}\" has no {1}", name, engine::TypeNameOf<T>());
    engine::DestroyImmediate(root);
    return nullptr;
}

}  // namespace UiTemplates
