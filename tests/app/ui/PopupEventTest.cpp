/*
 * Runs the event popup against a local web server that supplies its picture, and checks what the
 * popup shows, sends and stores. The picture arrives from the network thread in real time, so
 * those tests step frames until a condition holds, while the rest of the popup follows the test's
 * own clock. Until a picture arrives, or when none does, a placeholder is shown that can be tapped
 * just the same. Tapping the picture sends the event; only the hide-for-today button stores a
 * date, which ShowsToday then compares with the current day.
 */
#include "support/UiTestEnvironment.h"
#include "support/LoopbackServer.h"
#include "persist/SaveManager.h"
#include "ui/BaseUI.h"
#include "ui/PopupEvent.h"
#include "ui/UiTemplates.h"

#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

#include <gmock/gmock.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

class PopupEventTest : public UiTestEnvironment {
protected:
    PopupEventTest() {
        std::ifstream picture(SourceResourcesFolder() / "UI/Sprites/dalbo_face.png", std::ios::binary);
        const std::string png{std::istreambuf_iterator<char>(picture), std::istreambuf_iterator<char>()};
        // The bytes are captured by value because the handler is called long after this
        // constructor's local string has gone.
        server.Routes().Get("/event.png", [png](const httplib::Request&, httplib::Response& response) {
            response.set_content(png, "image/png");
        });
        // A successful answer whose body is no picture: the download works and only the decoding
        // can fail, unlike a path without a route.
        server.Routes().Get("/notapicture.png", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
        // Started once the routes are in place, so that a request cannot arrive before its handler
        // exists.
        server.Start();
        SetLocalTime(10, 30);
    }
    // Opens the popup for one event; an empty path gives an event with no picture address at all.
    // The data is set before the first frame. `root` is refreshed on each call, so it refers to
    // the popup opened last.
    PopupEvent& Open(const std::string& path) {
        PopupEvent* popup = UiTemplates::InstantiateWith<PopupEvent>("UI/Popup/PopupEvent", mainCanvas);
        if (!popup) throw std::runtime_error("the event popup did not open");
        VxNetwork::Event event;
        event.id = 7;
        event.type = "category";
        event.value = "call_1";
        event.image = path.empty() ? "" : server.Url(path);
        popup->SetEventData(event);
        // The parameter hides the member of the same name, hence the explicit this.
        popup->OnSendEvent.AddListener([this](VxNetwork::Event sent) { this->sent.push_back(sent.value); });
        root = popup->GetGameObject();
        Frame();
        return *popup;
    }
    // The picture's request runs on the network thread in real time.
    bool FramesUntil(const std::function<bool()>& done) {
        // A limit in real time, since the test's own clock says nothing about the network thread.
        // On a timeout the result is false, so a picture that never arrives fails the test instead
        // of hanging it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frame();
            std::this_thread::yield();
        }
        return true;
    }

    engine::test::LoopbackServer server;
    engine::Handle<engine::GameObject> root;
    std::vector<std::string> sent;
};

// The placeholder card of the picture (resources/UI/Sprites/event_placeholder), drawn as it is.
bool ShowsThePlaceholder(const engine::Image& image) {
    // Recognised by its texture size of 620 x 800 and its untinted colour. The served picture is
    // 256 wide, so the two cannot be confused.
    return image.sprite && image.sprite->texture->Width() == 620 && image.sprite->texture->Height() == 800 &&
           image.color == engine::Color{1, 1, 1, 1};
}

TEST_F(PopupEventTest, ThePictureArrivesAsASpriteWithItsPivotAtTheLowerLeft) {
    PopupEvent& popup = Open("/event.png");
    EXPECT_EQ(OpenViews(), 1u);
    // Until it arrives, the placeholder: never a blank box.
    EXPECT_TRUE(ShowsThePlaceholder(*popup.image));
    ASSERT_TRUE(FramesUntil([&] { return !ShowsThePlaceholder(*popup.image); }));
    const engine::Sprite& sprite = *popup.image->sprite;
    EXPECT_EQ(sprite.texture->Width(), 256);
    EXPECT_EQ(sprite.rect.width, 256);
    EXPECT_EQ(sprite.pivot.x, 0);
    EXPECT_EQ(sprite.pivot.y, 0);
    EXPECT_EQ(sprite.pixelsPerUnit, 100);
    EXPECT_EQ(sprite.meshType, engine::SpriteMeshType::Tight);
}

TEST_F(PopupEventTest, APictureThatDoesNotArriveLeavesAWorkingPopup) {
    // Three ways to have no picture: no such page, a page that is not a picture, and no address.
    // Each has to end in the same warning and the same usable popup.
    for (const char* path : {"/missing.png", "/notapicture.png", ""}) {
        SCOPED_TRACE(path);
        // Created before the popup opens, so a warning given in the very first frame is caught,
        // and anew in each round, so an earlier round's warning cannot satisfy the wait.
        engine::LogCapture log;
        PopupEvent& popup = Open(path);
        ASSERT_TRUE(FramesUntil([&] { return log.Contains(engine::LogLevel::Warning, "the event picture"); }));
        EXPECT_TRUE(ShowsThePlaceholder(*popup.image));
        Tap(popup.image->GetGameObject());
        EXPECT_THAT(sent, ::testing::ElementsAre("call_1"));
        sent.clear();
        Frame();
        EXPECT_FALSE(root);
    }
}

TEST_F(PopupEventTest, ThePictureSendsTheEventAndStoresNothing) {
    PopupEvent& popup = Open("/event.png");
    // Tapped without waiting for the picture, as the event to send is known from the start.
    Tap(popup.image->GetGameObject());
    EXPECT_THAT(sent, ::testing::ElementsAre("call_1"));
    Frame();
    EXPECT_FALSE(root);
    EXPECT_EQ(OpenViews(), 0u);
    EXPECT_EQ(SaveManager::Instance().GetEventNoSeeDate(), "");
    EXPECT_TRUE(PopupEvent::ShowsToday());
}

TEST_F(PopupEventTest, HideForTodayStoresTheDateUntilTheNextDay) {
    Open("/event.png");
    // Hiding also closes the popup but sends no event; the date is the only thing it leaves
    // behind.
    Tap(Child(*root, "Panel/Buttons/NoSeeBtn"));
    Frame();
    EXPECT_FALSE(root);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(SaveManager::Instance().GetEventNoSeeDate(), "2024-03-14");
    EXPECT_FALSE(PopupEvent::ShowsToday());
    SetLocalTime(23, 59, 59);
    EXPECT_FALSE(PopupEvent::ShowsToday());
    // One second after 23:59:59 the date changes. The popup returns with the new day, not 24 hours
    // after it was hidden at 10:30.
    SetClock(LocalMillis(23, 59, 59) + 1000);  // midnight
    EXPECT_TRUE(PopupEvent::ShowsToday());
}

TEST_F(PopupEventTest, CloseAndTheBackKeyCloseWithoutSendingOrStoring) {
    Open("/event.png");
    Tap(Child(*root, "Panel/Buttons/CloseBtn"));
    Frame();
    EXPECT_FALSE(root);
    Open("/event.png");
    // The view leaves the stack at once, while the object itself goes in the following frame.
    EXPECT_TRUE(BaseUI::ReleaseTopView());
    EXPECT_FALSE(BaseUI::ReleaseTopView());  // off the stack at once: the next back key is the screen's
    Frame();
    EXPECT_FALSE(root);
    EXPECT_EQ(OpenViews(), 0u);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(SaveManager::Instance().GetEventNoSeeDate(), "");
}

}  // namespace
