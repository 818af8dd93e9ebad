#pragma once
// Pools of ready-made scene objects, configured in the scene (registered as
// "ObjectPoolManager", field "_objectPool": records "PooledObject" with "_poolItemName",
// "_poolObject", the template by resource path, and "_poolCount"). When the manager first
// becomes active each pool makes its copies under the manager's object. Main thread only.
#include "core/SingletonGameObject.h"

#include "engine/reflect/FieldValue.h"
#include "engine/scene/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class TemplateAsset;
}  // namespace engine

struct PooledObject {
    std::string _poolItemName;
    engine::AssetRef _poolObject;  // a template of the built-in resources folder
    int _poolCount = 0;
    std::vector<engine::Handle<engine::GameObject>> _poolList;

    // A new copy of the template named after the pool, switched on, under `parent`; none
    // (logged) when the template does not load.
    engine::GameObject* CreateItem(engine::GameObject& parent);

private:
    std::shared_ptr<engine::TemplateAsset> _template;
};

class ObjectPoolManager : public SingletonGameObject<ObjectPoolManager> {
public:
    // Moves `item` under `parent` (the manager's object when null), switches it on and lists
    // it; false when there is no pool of that name.
    bool PushToPool(const std::string& itemName, engine::GameObject& item, engine::GameObject* parent = nullptr);
    // Takes the first listed item out of the pool (a new copy under `parent`, the manager's
    // object when null, when the pool is empty); none when there is no pool of that name.
    engine::GameObject* PopFromPool(const std::string& itemName, engine::GameObject* parent = nullptr);
    PooledObject* GetPoolItem(const std::string& itemName);

    std::vector<PooledObject> _objectPool;

protected:
    void Start() override;
    void OnDestroy() override;
};
