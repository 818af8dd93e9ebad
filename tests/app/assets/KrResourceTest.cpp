/*
 * Follows a KrResource through its states: idle, waiting on an asynchronous request, and complete.
 * The fixture starts the resource manager and writes one bundle holding a "Dalbo" template. Tests
 * start a load with the Count() callback, advance frames with Step or StepUntil where the load is
 * asynchronous, and then check the callback count, the received object and the manager's list of
 * active requests. Failure, cancellation, destruction during a load and held object references are
 * covered too.
 */
#include "support/AssetTestEnvironment.h"
#include "assets/KrResource.h"

#include "engine/core/Log.h"

#include <gmock/gmock.h>

#include <fstream>
#include <memory>

namespace {

constexpr const char* kDalbo = "Contents/Dalbo/Dalbo_0001";
// Has to equal the bundle name the fixture derives from kDalbo, because BundleOpen looks the
// bundle up by this string.
const std::string kDalboBundle = "assets/resource_editor/contents/dalbo/dalbo_0001.quabe.movra3d";

class KrResourceTest : public AssetTestEnvironment {
protected:
    // The manager is started in the initialiser list, before the constructor body writes the
    // bundle that the tests load.
    KrResourceTest() : manager(StartManager()) {
        const std::string asset = ResourceManager::GetAssetName(kDalbo, KrResourceType::Template, false);
        WriteBundle(ResourceManager::GetAssetBundleName(asset), {{asset, Template("Dalbo")}});
    }
    // The delegate captures the fixture rather than the resource, so it can still count a late
    // call after a resource has been destroyed.
    LoadAsset::AssetAsyncLoadDelegate<engine::GameObject> Count() {
        return [this](engine::GameObject* object) {
            ++calls;
            received = object;
        };
    }
    static bool BundleOpen() {
        return KrAssetBundle::AssetBundleLoader::GetLoadedAssetBundle(
                   KrAssetBundle::AssetBundleLoader::GetPathIndex(kDalboBundle)) != nullptr;
    }

    ResourceManager& manager;
    int calls = 0;
    // A handle rather than a raw pointer, so a test can see that the object has been destroyed: it
    // then converts to false.
    engine::Handle<engine::GameObject> received;
};

TEST_F(KrResourceTest, ASynchronousLoadCompletesAtOnceAndOnlyOnce) {
    KrResource<engine::GameObject> resource(kDalbo, KrResourceType::Template);
    engine::GameObject* loaded = resource.StartLoading(Count());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Name(), "Dalbo");
    EXPECT_EQ(received.Get(), loaded);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(resource.LoadComplete());
    EXPECT_FALSE(resource.WaitingLoading());

    // Starting a completed resource again returns null, adds no request and does not run the
    // callback. The final count of 2 in this test comes from the first load and the one after
    // Reset.
    const std::size_t requests = manager.ActiveList().size();
    EXPECT_EQ(resource.StartLoading(Count()), nullptr);
    EXPECT_EQ(manager.ActiveList().size(), requests);  // nothing started
    engine::LogCapture log;
    resource.SetLoadingData("Other/Path", KrResourceType::Material, {.async = true});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "already loading Complete"));
    // The refused call must leave the old path in place, not just log the error.
    EXPECT_EQ(resource.AssetPath(), kDalbo);

    resource.Reset();
    EXPECT_FALSE(resource.LoadComplete());
    engine::GameObject* again = resource.StartLoading(Count());
    ASSERT_NE(again, nullptr);
    // The first object still exists, so a different address shows that the reload made a new
    // instance.
    EXPECT_NE(again, loaded);
    EXPECT_EQ(calls, 2);
}

TEST_F(KrResourceTest, AFailedSynchronousLoadLeavesTheResourceIdleWithoutCallback) {
    KrResource<engine::GameObject> resource("Contents/Dalbo/Missing", KrResourceType::Template);
    engine::LogCapture log;
    EXPECT_EQ(resource.StartLoading(Count()), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Resource is null    assetPath :Contents/Dalbo/Missing"));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(resource.LoadComplete());
    EXPECT_FALSE(resource.WaitingLoading());

    // New loading data is accepted here, unlike after a completed load, because the failure left
    // the resource neither waiting nor complete.
    resource.SetLoadingData(kDalbo, KrResourceType::Template);
    EXPECT_NE(resource.StartLoading(Count()), nullptr);
    EXPECT_EQ(calls, 1);
}

TEST_F(KrResourceTest, AnAsynchronousLoadWaitsThenCallsBackOnce) {
    KrResource<engine::GameObject> resource(kDalbo, KrResourceType::Template, {.async = true});
    EXPECT_EQ(resource.StartLoading(Count()), nullptr);
    EXPECT_TRUE(resource.WaitingLoading());
    // Zero is a valid id, the one this first request gets, so code must compare with
    // _invalidAsyncID and not test for zero.
    EXPECT_EQ(resource.AsyncID(), 0);
    EXPECT_EQ(resource.StartLoading(Count()), nullptr);  // waiting: nothing more starts
    EXPECT_EQ(manager.ActiveList().size(), 1u);

    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    EXPECT_TRUE(received);
    EXPECT_TRUE(resource.LoadComplete());
    EXPECT_FALSE(resource.WaitingLoading());
    EXPECT_EQ(resource.AsyncID(), ResourceManager::_invalidAsyncID);
    // Extra frames after completion would expose a callback that is delivered twice.
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(calls, 1);
}

TEST_F(KrResourceTest, CancellingAnAsynchronousLoadDropsItsCallback) {
    KrResource<engine::GameObject> resource(kDalbo, KrResourceType::Template, {.async = true});
    resource.StartLoading(Count());
    resource.CancelLoad();
    EXPECT_EQ(resource.AsyncID(), ResourceManager::_invalidAsyncID);
    engine::LogCapture log;
    // The first cancel already reset the id, so a second one on an asynchronous resource logs an
    // error. A synchronous resource that never started, as below, cancels silently.
    resource.CancelLoad();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "invalid async id"));
    // Gives the cancelled request ample frames to finish, so a callback that was not dropped would
    // show up in the count.
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(manager.ActiveList().empty());

    KrResource<engine::GameObject> idle(kDalbo, KrResourceType::Template);
    log.Clear();
    idle.CancelLoad();
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(KrResourceTest, AResourceGoneBeforeItsCallbackIsNotCalledBack) {
    auto resource = std::make_unique<KrResource<engine::GameObject>>(kDalbo, KrResourceType::Template,
                                                                     KrResourceOptions{.async = true});
    resource->StartLoading(Count());
    // Destroys the resource while its request is still pending; the manager must then not deliver
    // the result to it.
    resource.reset();
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(calls, 0);
}

TEST_F(KrResourceTest, TheResourcesFolderIsReadAtOnceEvenForAnAsynchronousResource) {
    std::filesystem::create_directories(dataDirectory.Path() / "resources" / "Pool");
    std::ofstream(dataDirectory.Path() / "resources" / "Pool" / "Coin.json") << R"({"name": "Coin"})";
    SetResourcesFolder(dataDirectory.Path() / "resources");
    KrResource<engine::GameObject> resource("Pool/Coin", KrResourceType::Template,
                                            {.async = true, .useResourcesFolder = true});
    // useResourcesFolder takes precedence over async: the object comes back from this call itself,
    // with no frames stepped.
    engine::GameObject* coin = resource.StartLoading(Count());
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Name(), "Coin");
    EXPECT_TRUE(resource.LoadComplete());
}

TEST_F(KrResourceTest, AnAsynchronousObjectReferenceHoldsItsBundleUntilReleased) {
    KrResource<engine::GameObject> resource(kDalbo, KrResourceType::Template, {.async = true});
    // Chosen before loading starts, so that the finished load keeps a reference instead of letting
    // its bundle go.
    resource.SetUseObjectRef(true);
    resource.StartLoading(Count());
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    ASSERT_TRUE(received);
    EXPECT_TRUE(resource.LoadComplete());
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_TRUE(BundleOpen());

    // Release takes effect over two frames: after the first step the bundle is closed, and after
    // the second the received object is gone.
    resource.ReleaseObjectRef();
    Step();
    EXPECT_FALSE(BundleOpen());
    Step();
    EXPECT_FALSE(received);
}

}  // namespace
