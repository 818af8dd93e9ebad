#pragma once
// A service that is a component on a scene object: found in the loaded scenes, or made on a
// new scene object "Singleton_" + the type's name that survives scene loads. Main thread only.
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"

#include <string>

template <class T>
class SingletonGameObject : public engine::Component {
public:
    static T& Instance() {
        if (T* existing = FindInstance()) return *existing;
        engine::GameObject& object = engine::GameObject::Create(std::string(_defaultName) + engine::TypeNameOf<T>());
        engine::DontDestroyOnLoad(object);
        _obj = &object;
        T& created = object.AddComponent<T>();
        _instance = &created;
        return created;
    }

    // The held instance, else one placed in the loaded scenes (then held), else none; never
    // creates one.
    static T* FindInstance() {
        if (!_instance) _instance = engine::FindObjectOfType<T>();
        return _instance.Get();
    }
    static bool HasInstance() { return FindInstance() != nullptr; }

    // Destroys the scene object this pattern made itself; an instance found in a scene is only
    // forgotten.
    static void DestroyInstance() {
        if (engine::GameObject* object = _obj.Get()) {
            engine::log::Debug("{0} Destroy.", object->Name());
            engine::Destroy(object);
        }
        _obj.Reset();
        _instance.Reset();
    }

protected:
    static constexpr const char* _defaultName = "Singleton_";

private:
    static inline engine::Handle<T> _instance;
    static inline engine::Handle<engine::GameObject> _obj;
};
