// Loading a call for playback: its character object and a random background come from their
// bundles through the asset manager, and the manager places them in the scene.
#include "support/CallBundles.h"
#include "support/CatalogTestEnvironment.h"
#include "call/CameraManager.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

using callbundles::BackgroundJson;
using callbundles::CallTemplate;
using callbundles::Png;
using ::testing::ElementsAre;

// Call writes the bundles and builds the catalogue, Load starts the item through the manager and
// steps frames until the callback has filled results, and the tests then look at the objects in
// the scene. Tests about the item's own rules call StartLoading or Play on it directly.
class CharacterLoadingTest : public CatalogTestEnvironment {
protected:
    // A successful load through the manager also puts the main camera back in its place, so a
    // camera tagged MainCamera has to exist before any test loads.
    CharacterLoadingTest() {
        engine::GameObject& camera = engine::GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<engine::Camera>();
        cameraTransform = &camera.GetTransform();
    }

    // The call ab_1 with its character bundle, and backgrounds Room/1..count.
    Character& Call(const CallTemplate& call, int backgrounds) {
        WriteBundle("Contents/Dalbo/ab/ab_1", call.Json(),
                    {{"assets/resource_editor/contents/dalbo/ab/body.png", Png()}});
        // The bundles are numbered from 1, as the draw is; a count of 0 writes none, which is how
        // a missing background is made.
        for (int n = 1; n <= backgrounds; ++n)
            WriteBundle("Contents/Background/Room/" + std::to_string(n),
                        BackgroundJson("Room" + std::to_string(n), "Contents/Background/Room/sky"),
                        {{"assets/resource_editor/contents/background/room/sky.png", Png()}});
        // The items are built from the lists handed over just before, so the lookup can only come
        // last.
        Manager().SetContentsInfo({{ServerContent("ab_1")}, {ServerCategory("animals", "CALL", {"ab_1"})}});
        Manager().SetCategoryContents();
        return *Manager().GetCharacter("animals", "ab_1");
    }
    static CallTemplate Template() {
        CallTemplate call;
        call.name = "ab_1";
        call.base = "Contents/Dalbo/ab";
        // A draw gives a number from 1 to 3, so a test keeping this value must write three
        // backgrounds.
        call.randomMax = 3;
        return call;
    }
    // Loads through the manager and steps until the callback.
    bool Load(Character& item) {
        Manager().StartLoading(
            [this](Character* character, bool success, const std::string& id) {
                results.emplace_back(character, success, id);
            },
            item);
        // The limit of 60 frames turns a load that never answers into a failed test instead of a
        // hang. Results left from an earlier load would end the loop at once, so a test that loads
        // again must clear them first.
        for (int i = 0; i < 60 && results.empty(); ++i) Step();
        return !results.empty();
    }

    engine::Transform* cameraTransform = nullptr;
    std::vector<std::tuple<Character*, bool, std::string>> results;
};

TEST_F(CharacterLoadingTest, ACallLoadsItsCharacterAndARandomBackgroundAndIsPlacedUnderTheParents) {
    Character& item = Call(Template(), 3);
    engine::GameObject& characterParent = engine::GameObject::Create("ContentsParent");
    engine::GameObject& backgroundParent = engine::GameObject::Create("BackgroundParent");
    // An odd starting position for the parent, and one for the camera below, make it visible that
    // the load moves both.
    characterParent.GetTransform().SetLocalPosition({5, 5, 5});
    // The parents are known before the load starts, since the objects are placed when it ends.
    Manager().Attach(&characterParent.GetTransform(), &backgroundParent.GetTransform());
    cameraTransform->SetLocalPosition({1, 1, 1});

    engine::LogCapture log;
    ASSERT_TRUE(Load(item));
    EXPECT_THAT(results, ElementsAre(std::make_tuple(&item, true, std::string("ab_1"))));
    EXPECT_FALSE(item.IsLoading());

    engine::GameObject* character = item.CharacterObject();
    engine::GameObject* background = item.BackgroundObject();
    ASSERT_NE(character, nullptr);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(character->Name(), "ab_1");
    EXPECT_THAT(background->Name(), ::testing::AnyOf("Room1", "Room2", "Room3"));
    // A set sprite shows that the body image was found in the character's bundle, not just the
    // object tree.
    EXPECT_NE(character->FindChild("Body")->GetComponent<engine::SpriteRenderer>()->sprite, std::nullopt);
    // Hidden until played, under their parents; the parent stands 10 in front of the origin.
    EXPECT_FALSE(character->ActiveSelf());
    EXPECT_FALSE(background->ActiveSelf());
    EXPECT_EQ(character->Parent(), &characterParent);
    EXPECT_EQ(background->Parent(), &backgroundParent);
    EXPECT_EQ(characterParent.GetTransform().LocalPosition(), (engine::Vector3{0, 0, 10}));
    // The parent's (0, 0, 10) plus the character's own offset (1, 2, 3) gives this world position,
    // so the offset survives the attaching.
    EXPECT_EQ(character->GetTransform().Position(), (engine::Vector3{1, 2, 13}));
    // The camera went home.
    EXPECT_EQ(cameraTransform->LocalPosition(), (engine::Vector3{0, 6.5f, -10}));

    // The draw is random, so the expected log line takes its number from the result: "Room2"
    // without its first four letters is "2".
    const std::string number = background->Name().substr(4);
    // Only the presence of these lines is checked; their order and other log lines do not matter.
    EXPECT_THAT(log.Texts(), ::testing::IsSupersetOf(
                                 {"Character StartLoading: Contents/Dalbo/ab/ab_1, " + std::to_string(item.RequestId()),
                                  std::string("Character character: true"),
                                  "Character StartLoading Background: Contents/Background/Room/" + number,
                                  std::string("Character background: true"), std::string("Character Download: true, ab_1"),
                                  std::string("StartLoading success: true")}));

    // Release destroys both.
    const engine::Handle<engine::GameObject> characterHandle(character), backgroundHandle(background);
    // The handles were taken beforehand because they can still be asked once the objects are gone,
    // which the raw pointers cannot. The step lets the destruction take effect.
    item.Release();
    Step();
    EXPECT_EQ(item.CharacterObject(), nullptr);
    EXPECT_EQ(item.BackgroundObject(), nullptr);
    EXPECT_FALSE(characterHandle);
    EXPECT_FALSE(backgroundHandle);
}

TEST_F(CharacterLoadingTest, EveryBackgroundVariantIsDrawnAndAMaximumOfOneOrLessIsTakenAsItIs) {
    Character& item = Call(Template(), 3);
    std::set<std::string> drawn;
    // With even draws, the chance that one of three backgrounds is still missing after 60 rounds
    // is about 1 in 12 billion, so the test does not fail by bad luck.
    for (int round = 0; round < 60 && drawn.size() < 3; ++round) {
        results.clear();
        ASSERT_TRUE(Load(item));
        drawn.insert(item.BackgroundObject()->Name());
    }
    // The set is sorted, so the order of drawing plays no part here.
    EXPECT_THAT(drawn, ElementsAre("Room1", "Room2", "Room3"));

    for (const int randomMax : {1, 0}) {
        CallTemplate call = Template();
        call.randomMax = randomMax;
        Character& fixed = Call(call, 1);
        engine::LogCapture log;
        results.clear();
        ASSERT_TRUE(Load(fixed));
        // The log line is what proves the number used. Backgrounds 2 and 3 were written earlier in
        // this test, so success alone would not rule out a draw among them.
        EXPECT_TRUE(log.Contains("Character StartLoading Background: Contents/Background/Room/" + std::to_string(randomMax)));
        EXPECT_EQ(std::get<1>(results.front()), randomMax == 1) << randomMax;  // there is no background 0
    }
}

TEST_F(CharacterLoadingTest, ACallWithoutItsBackgroundOrContentsInfoFailsToLoad) {
    struct Case {
        const char* name;
        bool contentsInfo;
        int backgrounds;
        bool logsBackground;
    };
    // The order of the cases matters: the second writes background 1, which the first needs to be
    // missing. Without contents info there is no background to ask for, so that case fails without
    // logging a background result.
    for (const Case& c : {Case{"missing background bundle", true, 0, true}, Case{"no DalboContentsInfo", false, 1, false}}) {
        SCOPED_TRACE(c.name);
        CallTemplate call = Template();
        // A maximum of 1 fixes the number, so the outcome does not hang on a draw.
        call.randomMax = 1;
        call.withContentsInfo = c.contentsInfo;
        Character& item = Call(call, c.backgrounds);
        engine::LogCapture log;
        results.clear();
        ASSERT_TRUE(Load(item));
        EXPECT_THAT(results, ElementsAre(std::make_tuple(&item, false, std::string("ab_1"))));
        // The character that did load is kept on the item although the load as a whole failed.
        EXPECT_NE(item.CharacterObject(), nullptr);
        EXPECT_EQ(item.BackgroundObject(), nullptr);
        EXPECT_EQ(log.Contains("Character background: false"), c.logsBackground);
        EXPECT_TRUE(log.Contains("StartLoading success: false"));
        EXPECT_EQ(item.CharacterObject()->Parent(), nullptr);  // a failed load is not attached
    }
}

TEST_F(CharacterLoadingTest, ASecondStartWhileLoadingIsRefusedAndTheFirstCallbackKept) {
    Character& item = Call(Template(), 3);
    int first = 0, second = 0;
    // A success adds 1 and a failure 100, so a final 1 means exactly one successful call; a
    // repeated success would give 2.
    EXPECT_TRUE(item.StartLoading([&](Character*, bool success, const std::string&) { first += success ? 1 : 100; }));
    EXPECT_FALSE(item.StartLoading([&](Character*, bool, const std::string&) { ++second; }));
    EXPECT_TRUE(item.IsLoading());
    for (int i = 0; i < 60 && first == 0; ++i) Step();
    // The extra frames give a stray second callback time to arrive before the counts are checked.
    Steps(5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // Loaded objects stay across scene loads until attached.
    EXPECT_EQ(item.CharacterObject()->GetScene().Name(), engine::SceneManager::kKeepAcrossLoadsName);

    // Done loading: a new start releases what was loaded and loads again.
    engine::Handle<engine::GameObject> before(item.CharacterObject());
    // The refused callback never ran, so second is still 0 and counts this load alone.
    EXPECT_TRUE(item.StartLoading([&](Character*, bool, const std::string&) { ++second; }));
    // The handle follows the old object, so it turns false even if a new character of the same
    // name appears.
    Step();
    EXPECT_FALSE(before);
    for (int i = 0; i < 60 && second == 0; ++i) Step();
    EXPECT_EQ(second, 1);
}

TEST_F(CharacterLoadingTest, WhatArrivesForAnItemThatIsGoneIsDestroyed) {
    Call(Template(), 3);
    const std::shared_ptr<VxNetwork::CharacterData> record = *Manager().CharacterDatas().Find("ab_1");
    // This item belongs to the test and not to the manager, so it can be destroyed in mid-load; it
    // shares only the record with the catalogue.
    auto item = std::make_unique<Character>(record, 42, VxNetwork::CategoryType::CALL);
    bool called = false;
    item->StartLoading([&](Character*, bool, const std::string&) { called = true; });
    // No frame has run since the start, so the bundles arrive after the item is gone. The load
    // must then neither call back nor leave its object behind.
    item.reset();
    Steps(30);
    EXPECT_FALSE(called);
    EXPECT_EQ(engine::GameObject::Find("ab_1"), nullptr);
}

TEST_F(CharacterLoadingTest, PlayingACallWithoutItsObjectEndsAtOnce) {
    Character& item = Call(Template(), 3);
    std::vector<Character*> ended;
    // The item was never loaded. The callback runs inside Play itself, as the check before any
    // step shows, and the later frames must not bring a second one.
    item.Play([&](Character* character) { ended.push_back(character); });
    EXPECT_THAT(ended, ElementsAre(&item));
    Steps(3);
    EXPECT_EQ(ended.size(), 1u);
}

}  // namespace
