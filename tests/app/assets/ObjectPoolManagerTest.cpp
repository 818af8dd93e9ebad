/*
 * Checks the object pools from filling at start, through popping and pushing, to items destroyed
 * while pooled. The fixture writes a coin template and a pool configuration as JSON, instantiates
 * the manager from that configuration and steps one frame so that the pools fill. A pooled item
 * stands in its pool's list; popping takes it from the front, pushing adds it at the back, and an
 * empty pool makes a new copy on demand.
 */
#include "support/AssetTestEnvironment.h"
#include "assets/ObjectPoolManager.h"

#include "engine/assets/ResourcesFolder.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Log.h"

#include <gmock/gmock.h>

#include <fstream>

namespace {

class ObjectPoolManagerTest : public AssetTestEnvironment {
protected:
    ObjectPoolManagerTest() {
        const std::filesystem::path folder = dataDirectory.Path() / "resources";
        std::filesystem::create_directories(folder / "Pool");
        // Named "CoinTemplate" and inactive, so the tests can tell that copies take the pool's
        // item name and are switched on.
        std::ofstream(folder / "Pool" / "Coin.json") << R"({"name": "CoinTemplate", "active": false, "children": [{"name": "Shine"}]})";
        // The pools as a scene configures them.
        std::ofstream(folder / "Pool" / "Pools.json") << R"({"name": "Pools", "components": [{"type": "ObjectPoolManager",
            "fields": {"_objectPool": [
                {"record": {"_poolItemName": "Coin", "_poolObject": {"asset": "Pool/Coin"}, "_poolCount": 2}},
                {"record": {"_poolItemName": "Broken", "_poolObject": {"asset": "Pool/None"}, "_poolCount": 1}}]}}]})";
        // The folder must be set before the load below, and that also lets the "Pool/Coin"
        // reference inside the configuration resolve.
        SetResourcesFolder(folder);
        auto pools = engine::BuiltinResources()->Load("Pool/Pools", engine::AssetType::Template).asset.As<engine::TemplateAsset>();
        poolsTemplate = pools;
        // Capturing starts before the manager exists, because the message about the "Broken" pool
        // appears while the pools fill; the texts are stored for a later test.
        engine::LogCapture log;
        manager = pools->Instantiate(nullptr)->GetComponent<ObjectPoolManager>();
        Step();  // the pools fill when the manager starts
        startLog = log.Texts();
    }
    // Call only with a configured pool name: GetPoolItem returns null for an unknown one, and this
    // dereferences it. Destroyed items would appear as null pointers.
    std::vector<engine::GameObject*> Listed(const std::string& name) {
        std::vector<engine::GameObject*> items;
        for (const auto& item : manager->GetPoolItem(name)->_poolList) items.push_back(item.Get());
        return items;
    }

    std::shared_ptr<engine::TemplateAsset> poolsTemplate;
    ObjectPoolManager* manager = nullptr;
    std::vector<std::string> startLog;
};

TEST_F(ObjectPoolManagerTest, EachPoolMakesItsCopiesUnderTheManagerAtStart) {
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(&ObjectPoolManager::Instance(), manager);  // the scene's manager is the singleton
    const std::vector<engine::GameObject*> coins = Listed("Coin");
    ASSERT_EQ(coins.size(), 2u);
    for (engine::GameObject* coin : coins) {
        EXPECT_EQ(coin->Name(), "Coin");
        EXPECT_TRUE(coin->ActiveSelf());
        EXPECT_EQ(coin->Parent(), &manager->GetGameObject());
        EXPECT_NE(coin->FindChild("Shine"), nullptr);
    }
    EXPECT_NE(coins[0], coins[1]);
    // The asset of "Broken" does not exist, so the pool is still registered but stays empty,
    // whereas "Gem" was never configured and has no pool at all.
    EXPECT_TRUE(Listed("Broken").empty());
    EXPECT_THAT(startLog, ::testing::Contains(::testing::HasSubstr("the pool \"Broken\" cannot make copies")));
    EXPECT_EQ(manager->GetPoolItem("Gem"), nullptr);
}

TEST_F(ObjectPoolManagerTest, PoppingTakesTheFirstListedItemThenMakesNewOnes) {
    const std::vector<engine::GameObject*> coins = Listed("Coin");
    EXPECT_EQ(manager->PopFromPool("Coin"), coins[0]);
    EXPECT_EQ(manager->PopFromPool("Coin"), coins[1]);
    EXPECT_TRUE(Listed("Coin").empty());

    engine::GameObject& board = engine::GameObject::Create("Board");
    // Both configured copies are already out, so this one is made on demand under the given
    // parent. It does not enter the list until it is pushed.
    engine::GameObject* fresh = manager->PopFromPool("Coin", &board);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Name(), "Coin");
    EXPECT_EQ(fresh->Parent(), &board);
    EXPECT_TRUE(Listed("Coin").empty());

    // Null has two causes here: no pool of that name, and a pool that has no template to copy.
    EXPECT_EQ(manager->PopFromPool("Gem"), nullptr);
    EXPECT_EQ(manager->PopFromPool("Broken"), nullptr);
}

TEST_F(ObjectPoolManagerTest, PushingMovesTheItemSwitchesItOnAndListsItLast) {
    engine::GameObject* coin = manager->PopFromPool("Coin");
    engine::GameObject& board = engine::GameObject::Create("Board");
    coin->SetParent(&board);
    coin->SetActive(false);

    EXPECT_TRUE(manager->PushToPool("Coin", *coin));
    EXPECT_EQ(coin->Parent(), &manager->GetGameObject());
    EXPECT_TRUE(coin->ActiveSelf());
    // One coin was still listed, so being last shows that the returned item joins the back of the
    // queue.
    EXPECT_EQ(Listed("Coin").back(), coin);

    engine::GameObject& stray = engine::GameObject::Create("Stray");
    EXPECT_FALSE(manager->PushToPool("Gem", stray));
    // A push to an unknown pool fails before touching the object, so its parent is unchanged.
    EXPECT_EQ(stray.Parent(), nullptr);
    engine::GameObject& shelf = engine::GameObject::Create("Shelf");
    // The pool accepts an object it did not make, and an explicit parent replaces the manager as
    // its new place.
    EXPECT_TRUE(manager->PushToPool("Coin", stray, &shelf));
    EXPECT_EQ(stray.Parent(), &shelf);
}

TEST_F(ObjectPoolManagerTest, AnItemDestroyedWhilePooledIsSkipped) {
    const std::vector<engine::GameObject*> coins = Listed("Coin");
    // The list still holds an entry for the destroyed coin, so popping has to pass over it to the
    // next live item instead of returning null.
    engine::DestroyImmediate(coins[0]);
    EXPECT_EQ(manager->PopFromPool("Coin"), coins[1]);
}

}  // namespace
