// Due reservations in front of the user: the banner over the window and its answer.
#include "NotificationPresenter.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/platform/DesktopNotificationService.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQueries.h"

#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Two separate times drive the fixture: clock_ gives the engine its frame time, and now_ gives the
// service its milliseconds.
class NotificationPresenterTest : public ::testing::Test {
protected:
    NotificationPresenterTest() {
        // The lambda reads now_ through this at each call, so a test lets a minute pass by adding
        // to now_ instead of waiting.
        service_ = std::make_unique<engine::DesktopNotificationService>(folder_.Path() / "notifications.json", [this] { return now_; });
        // Flattens each answer into one string, such as MainCanvas/RequestCall(dalbo_0001), so
        // that object, method and identifier are compared at once.
        service_->SetTapHandler([this](const engine::NotificationAction& action) {
            taps.push_back(action.gameObject + "/" + action.handlerMethod + "(" + action.identifier + ")");
        });
        presenter_ = std::make_unique<NotificationPresenter>(*service_, nullptr);
    }
    ~NotificationPresenterTest() override {
        // The presenter goes first, while the service it was given and the engine are still alive.
        presenter_.reset();
    }
    // Poll comes before Update so that a reservation falling due shows its banner within the same
    // call.
    void Frame() {
        clock_.Advance(1.0 / 60);
        engine_.Frame();
        service_->Poll(now_);
        presenter_->Update();
    }
    void Reserve(int id, const std::string& contentsId) {
        engine::NotificationRequest request;
        request.id = id;
        // One minute, the same step that the tests add to now_.
        request.delayMillis = 60'000;
        request.title = contentsId + " 통화";
        request.message = "달보에게 전화가 왔어요!";
        request.actions = {{contentsId, contentsId + " 통화", true, "MainCanvas", "RequestCall"}};
        ASSERT_TRUE(service_->Schedule(request));
    }
    // Gives "(none)" for a missing object; an object that is found must carry a Text.
    static std::string TextAt(const char* path) {
        engine::GameObject* object = engine::GameObject::Find(path);
        return object ? object->GetComponent<engine::Text>()->text : "(none)";
    }

    std::vector<std::string> taps;
    std::int64_t now_ = 1'700'000'000'000;
    // Declared before engine_, whose initializer uses it.
    engine::FakeClock clock_;
    engine::Engine engine_{clock_};

private:
    TempDirectory folder_{"dalbo-presenter"};
    std::unique_ptr<engine::DesktopNotificationService> service_;
    std::unique_ptr<NotificationPresenter> presenter_;
};

TEST_F(NotificationPresenterTest, ADueReservationShowsABannerWhoseAnswerRunsTheCallAsATapWould) {
    Reserve(7, "dalbo_0001");
    Frame();
    EXPECT_EQ(engine::GameObject::Find(NotificationPresenter::kBannerName), nullptr) << "nothing before it is due";
    // Lands exactly on the due time, so a reservation counts as due at its delay and not only
    // after it.
    now_ += 60'000;
    Frame();
    ASSERT_NE(engine::GameObject::Find(NotificationPresenter::kBannerName), nullptr);
    // The texts trade places: the request's message is expected in the Title object and its title
    // in the Message object.
    EXPECT_EQ(TextAt("NotificationBanner/Panel/Title"), "달보에게 전화가 왔어요!");
    EXPECT_EQ(TextAt("NotificationBanner/Panel/Message"), "dalbo_0001 통화");

    engine::GameObject* answer = engine::GameObject::Find("NotificationBanner/Answer");
    ASSERT_NE(answer, nullptr);
    // Tap only feeds the input; the frame that follows delivers it.
    engine::Tap(engine_.GetInputFeed(), *answer);
    Frame();
    EXPECT_EQ(taps, std::vector<std::string>{"MainCanvas/RequestCall(dalbo_0001)"});
    Frame();
    EXPECT_EQ(engine::GameObject::Find(NotificationPresenter::kBannerName), nullptr) << "answered, the banner goes";
}

TEST_F(NotificationPresenterTest, PuttingTheBannerAwayAnswersNothing) {
    Reserve(8, "dalbo_0002");
    now_ += 60'000;
    Frame();
    engine::GameObject* close = engine::GameObject::Find("NotificationBanner/Panel/Close");
    ASSERT_NE(close, nullptr);
    engine::Tap(engine_.GetInputFeed(), *close);
    Frame();
    // As with an answer, the banner is checked for removal after a second frame.
    Frame();
    EXPECT_EQ(engine::GameObject::Find(NotificationPresenter::kBannerName), nullptr);
    EXPECT_TRUE(taps.empty());
}

}  // namespace
