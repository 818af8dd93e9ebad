#pragma once
// What the request tests share: a loopback server, an engine on a fake clock with a component
// that forwards each frame to the request manager (as the application root does), an observer
// that records what it hears, and test response classes on protocol ids the application leaves
// unassigned.
#include "RequestTestServer.h"
#include "support/Files.h"
#include "support/StepInRealTime.h"
#include "support/TestDataDirectory.h"

#include "support/EngineFixture.h"

#include "network/WebConstants.h"
#include "network/WebManager.h"
#include "network/WebRequestParam.h"

#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace webtest {

using namespace VxNetwork;

// Read copies the body text into result.
inline constexpr C2S kTestProtocol = static_cast<C2S>(9);
// Read throws std::runtime_error("broken body").
inline constexpr C2S kBrokenProtocol = static_cast<C2S>(10);

struct TestResponse : WebResponseState, IWebPacketHandler {
    std::string result;
    void Read(const std::shared_ptr<WebRequestState>& response) override { result = response ? response->Text() : ""; }
    void Handle(WebManager& webManager) override { webManager.HandlePacket(*this); }
};

struct Heard {
    WebStatusCode status;
    C2S seqId;
    std::int32_t id;
    std::string text;  // TestResponse::result, or the state's text for a direct response
    std::shared_ptr<WebRequestState> state;
    bool directly;
};

struct HeardProgress {
    std::shared_ptr<WebRequestState> state;
    ProgressArgs args;
};

class RecordingObserver : public WebObserver {
public:
    std::vector<Heard> responses;
    std::vector<HeardProgress> progress;
    // Runs after each response has been recorded.
    std::function<void(const Heard&)> afterResponse;

    void WebResponseDirectly(WebStatusCode statusCode, const std::shared_ptr<WebRequestState>& response) override {
        Record({statusCode, response->seqId, response->id, response->Text(), response, true});
    }
    void WebResponseHandler(WebStatusCode statusCode, WebResponseState& result) override {
        const auto* typed = dynamic_cast<TestResponse*>(&result);
        Record({statusCode, result.response->seqId, result.response->id, typed ? typed->result : "", result.response,
                false});
    }
    void WebResponseProgress(const std::shared_ptr<WebRequestState>& request, const ProgressArgs& args) override {
        progress.push_back({request, args});
    }

    const Heard* ForId(std::int32_t id) const {
        for (const Heard& heard : responses)
            if (heard.id == id) return &heard;
        return nullptr;
    }

private:
    void Record(Heard heard) {
        responses.push_back(heard);
        if (afterResponse) afterResponse(heard);
    }
};

// Forwards the frame to the manager, as the application root does in its update.
class WebManagerDriver : public engine::Component {
protected:
    void Update() override { WebManager::Instance().OnUpdate(engine::Time::DeltaTime()); }
};

// Every result raised by any request while alive, with its error text.
class ResultRecorder {
public:
    ResultRecorder() {
        subscription_ = WebRequestParam::ResultEvent().Subscribe(
            [this](const std::shared_ptr<WebRequestState>& sender, const ResultArgs& args) {
                results.push_back({sender, args});
            });
    }
    ~ResultRecorder() { WebRequestParam::ResultEvent().Unsubscribe(subscription_); }
    struct Result {
        std::shared_ptr<WebRequestState> sender;
        ResultArgs args;
    };
    std::vector<Result> results;

private:
    WebRequestEvent<ResultArgs>::Subscription subscription_;
};

class WebTest : public engine::test::EngineTest {
protected:
    WebTest() {
        driver = &engine::GameObject::Create("WebManagerDriver").AddComponent<WebManagerDriver>();
        WebManager::Instance().RegisterObserver(&observer);
    }
    ~WebTest() override {
        WebManager::Release();
        WebConstants::SetRequestTimeoutForTesting(0);
    }

    WebManager& Manager() { return WebManager::Instance(); }

    // Steps frames of 1/60 s until done() holds (the network thread works in real time).
    bool StepUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
        return StepUntilInRealTime([this] { Step(1.0 / 60); }, done, limit);
    }
    bool StepUntilResponses(std::size_t count) {
        return StepUntil([&] { return observer.responses.size() >= count; });
    }

    RequestTestServer server;
    TestDataDirectory files;
    RecordingObserver observer;
    WebManagerDriver* driver = nullptr;
};

}  // namespace webtest
