#pragma once
// What the server API tests share: a scriptable loopback content server that records the
// request targets it receives as they arrived on the wire, installed as the build's server
// base address; a device id of the test's choosing; and an observer that keeps a copy of every
// typed response it hears.
#include "WebTestFixture.h"

#include "core/AppSettings.h"
#include "core/ApplicationConstants.h"
#include "network/DownloadResponse.h"
#include "network/JsonResponse.h"

#include "support/LoopbackServer.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace apitest {

using namespace VxNetwork;

// Answers GETs by their raw target: a scripted answer, else 200 with {"status": 0}.
class ContentServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
    };

    ContentServer() {
        server_.Routes().Get(R"([\s\S]*)", [this](const httplib::Request& req, httplib::Response& res) {
            const Answer answer = Record(req.target);
            res.status = answer.status;
            res.set_content(answer.body, "application/json; charset=utf-8");
        });
        server_.Start();
    }

    // "http://127.0.0.1:PORT", without a trailing slash, as the base address setting is.
    std::string Base() const { return server_.Url(""); }

    void Serve(const std::string& target, std::string body, int status = 200) {
        std::lock_guard lock(mutex_);
        answers_[target] = {status, std::move(body)};
    }
    std::vector<std::string> Targets() const {
        std::lock_guard lock(mutex_);
        return targets_;
    }

private:
    Answer Record(const std::string& target) {
        std::lock_guard lock(mutex_);
        targets_.push_back(target);
        const auto found = answers_.find(target);
        return found != answers_.end() ? found->second : Answer{200, R"({"status": 0})"};
    }

    mutable std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::vector<std::string> targets_;
    // Last: stopped first, while what its handler uses still exists.
    engine::test::LoopbackServer server_;
};

// One typed response as an observer saw it, copied out of the response object.
struct Seen {
    WebStatusCode status;
    C2S seqId;
    const std::type_info* type;
    std::optional<AgreementInfo> agreement;
    std::optional<VersionInfo> version;
    std::optional<ContentsInfo> contents;
    std::optional<ContentsDownload> download;
};

class TypedObserver : public WebObserver {
public:
    std::vector<Seen> seen;

    void WebResponseHandler(WebStatusCode statusCode, WebResponseState& result) override {
        Seen item{statusCode, result.response->seqId, &typeid(result), {}, {}, {}, {}};
        if (auto* agreement = dynamic_cast<JsonResponse<AgreementInfo>*>(&result)) item.agreement = agreement->result;
        if (auto* version = dynamic_cast<JsonResponse<VersionInfo>*>(&result)) item.version = version->result;
        if (auto* contents = dynamic_cast<JsonResponse<ContentsInfo>*>(&result)) item.contents = contents->result;
        if (auto* download = dynamic_cast<DownloadResponse*>(&result)) item.download = download->result;
        seen.push_back(std::move(item));
    }
};

class ServerApiTest : public webtest::WebTest {
protected:
    ServerApiTest() {
        InstallBase(content.Base());
        SetDeviceId("abc");
        Manager().RegisterObserver(&typed);
    }
    ~ServerApiTest() override {
        AppSettings::Install(engine::Settings(AppSettings::Defaults()));
        ApplicationConstants::SetDeviceIdSource({});
    }

    static void InstallBase(const std::string& base) {
        engine::SettingsSources sources;
        sources.overrides = {{AppSettings::kServerBaseUrl, base}};
        AppSettings::Install(engine::Settings::Load(AppSettings::Defaults(), sources));
    }
    static void SetDeviceId(std::string id) {
        ApplicationConstants::SetDeviceIdSource([id = std::move(id)] { return id; });
    }

    // Steps frames until `count` typed responses have arrived.
    bool StepUntilSeen(std::size_t count) {
        return StepUntil([&] { return typed.seen.size() >= count; });
    }

    ContentServer content;
    TypedObserver typed;
};

}  // namespace apitest
