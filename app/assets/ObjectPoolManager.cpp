/*
 * Fills each configured pool with copies of its template at start, then lends them out by pool
 * name. A popped item leaves the list and the pool keeps no record of it, so it returns only
 * through a push. Pushes append and pops take from the front, which makes the longest-waiting item
 * the next one out. An empty pool grows by one copy per pop instead of failing.
 */
#include "assets/ObjectPoolManager.h"

#include "engine/assets/ResourcesFolder.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace {
const engine::ValueTypeRegistration<PooledObject> kPooledObject("PooledObject", [](auto& type) {
    type.Field("_poolItemName", &PooledObject::_poolItemName)
        .Field("_poolObject", &PooledObject::_poolObject)
        .Field("_poolCount", &PooledObject::_poolCount);
});
const engine::ComponentRegistration<ObjectPoolManager> kObjectPoolManager("ObjectPoolManager", [](auto& type) {
    type.Field("_objectPool", &ObjectPoolManager::_objectPool);
});
}  // namespace

engine::GameObject* PooledObject::CreateItem(engine::GameObject& parent) {
    // The template is loaded on first use and kept for later copies. A failed load is not
    // remembered, so the next call tries again and logs again.
    if (!_template) {
        engine::ResourcesFolder* resources = engine::BuiltinResources();
        if (resources) _template = resources->Load(_poolObject.path, engine::AssetType::Template).asset.As<engine::TemplateAsset>();
        if (!_template) {
            engine::log::Error("the pool \"{0}\" cannot make copies: its template \"{1}\" does not load from the built-in "
                               "resources folder",
                               _poolItemName, _poolObject.path);
            return nullptr;
        }
    }
    engine::TemplateResult<engine::GameObject> copy = _template->Instantiate(&parent);
    if (!copy) return nullptr;
    copy->SetName(_poolItemName);
    copy->SetActive(true);
    return copy.Value();
}

void ObjectPoolManager::Start() {
    // A copy that cannot be made is skipped, so a pool with _poolCount 5 may start with fewer than
    // 5 items.
    for (PooledObject& pool : _objectPool)
        for (int i = 0; i < pool._poolCount; ++i)
            if (engine::GameObject* item = pool.CreateItem(GetGameObject())) pool._poolList.emplace_back(item);
}

void ObjectPoolManager::OnDestroy() {
    for (PooledObject& pool : _objectPool) pool._poolList.clear();
}

// With duplicate names the first pool wins. The pointer leads into _objectPool, so adding or
// removing pools can invalidate it.
PooledObject* ObjectPoolManager::GetPoolItem(const std::string& itemName) {
    for (PooledObject& pool : _objectPool)
        if (pool._poolItemName == itemName) return &pool;
    return nullptr;
}

// Push an item once per pop: the list is not checked for duplicates, and an item listed twice
// would be handed out twice.
bool ObjectPoolManager::PushToPool(const std::string& itemName, engine::GameObject& item, engine::GameObject* parent) {
    PooledObject* pool = GetPoolItem(itemName);
    if (!pool) return false;
    item.SetParent(parent ? parent : &GetGameObject());
    item.SetActive(true);
    pool->_poolList.emplace_back(&item);
    return true;
}

engine::GameObject* ObjectPoolManager::PopFromPool(const std::string& itemName, engine::GameObject* parent) {
    PooledObject* pool = GetPoolItem(itemName);
    if (!pool) return nullptr;
    // Items destroyed elsewhere while pooled are dropped from the list.
    std::erase_if(pool->_poolList, [](const engine::Handle<engine::GameObject>& item) { return !item; });
    // The new copy passes through the list so that both cases share the removal below. An item
    // already waiting keeps its current parent; `parent` affects new copies only.
    if (pool->_poolList.empty())
        if (engine::GameObject* item = pool->CreateItem(parent ? *parent : GetGameObject())) pool->_poolList.emplace_back(item);
    if (pool->_poolList.empty()) return nullptr;
    engine::GameObject* item = pool->_poolList.front().Get();
    pool->_poolList.erase(pool->_poolList.begin());
    return item;
}
