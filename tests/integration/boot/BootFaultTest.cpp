// The boot on a first start with one endpoint of the server at fault at a time: every case
// reaches a defined end (the main scene, or a popup that offers to try again), records the
// resource version only when the package is in place, and leaves no thumbnail half-written.
#include "BootFixture.h"

#include <gmock/gmock.h>

namespace {

using contentserver::FaultRule;
using contentserver::FaultSwitches;

enum class Fault { NotFound, ServerError, TimeOut, DroppedMidBody, Trickle, InvalidJson };

struct Endpoint {
    const char* name;
    const char* pattern;
    // Whether a failing answer ends on a popup that offers to try again, else on the main scene.
    bool retryPopup;
    std::int64_t trickleBytesPerSecond;
};

const Endpoint kEndpoints[] = {
    {"version", "/cc/version/*", true, 4000},
    {"terms", "/cc/terms/terms", true, 4000},
    {"privacy", "/cc/terms/privacy", true, 4000},
    {"contents", "/cc_data/contents/*", false, 4000},
    {"songs", "/cc_data/songs/*", false, 4000},
    {"resource", "/files/resource/*", false, 400000},
    {"thumbnails", "/files/thumbs/*", false, 40000},
};

const Fault kFaults[] = {Fault::NotFound, Fault::ServerError,  Fault::TimeOut,
                         Fault::DroppedMidBody, Fault::Trickle, Fault::InvalidJson};

const char* Name(Fault fault) {
    switch (fault) {
        case Fault::NotFound: return "NotFound";
        case Fault::ServerError: return "ServerError";
        case Fault::TimeOut: return "TimeOut";
        case Fault::DroppedMidBody: return "DroppedMidBody";
        case Fault::Trickle: return "Trickle";
        case Fault::InvalidJson: return "InvalidJson";
    }
    return "?";
}

FaultSwitches SwitchesFor(const Endpoint& endpoint, Fault fault) {
    FaultSwitches switches;
    const std::string pattern = endpoint.pattern;
    switch (fault) {
        case Fault::NotFound: switches.status.push_back(FaultRule{pattern, 404}); break;
        case Fault::ServerError: switches.status.push_back(FaultRule{pattern, 500}); break;
        // Longer than the request time-out of these tests (2 s).
        case Fault::TimeOut: switches.delay.push_back(FaultRule{pattern, 3000}); break;
        case Fault::DroppedMidBody: switches.dropAfter.push_back(FaultRule{pattern, 100}); break;
        case Fault::Trickle: switches.trickle.push_back(FaultRule{pattern, endpoint.trickleBytesPerSecond}); break;
        case Fault::InvalidJson: switches.invalidJson.push_back(FaultRule{pattern, 0}); break;
    }
    return switches;
}

// Whether the fault makes the endpoint's answer unusable (a trickle only slows it; a late
// file is still a file).
bool Fails(const Endpoint& endpoint, Fault fault) {
    if (fault == Fault::Trickle) return false;
    const bool file = std::string_view(endpoint.pattern).starts_with("/files/");
    return !(file && fault == Fault::TimeOut);
}

struct FaultCase {
    const Endpoint* endpoint;
    Fault fault;
};

class BootFaultTest : public BootTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(BootFaultTest, ReachesADefinedEnd) {
    const Endpoint& endpoint = *GetParam().endpoint;
    const Fault fault = GetParam().fault;
    server->SetFaults(SwitchesFor(endpoint, fault));
    Boot();

    // As a parent would: agree when the panel shows; stop at the main scene or a popup.
    bool agreed = false;
    const auto ended = [&] {
        if (!agreed && engine::GameObject::Find("IntroCanvas/Agreement")) {
            agreed = true;
            Agree();
        }
        return MainLoaded() || MessagePopup() != nullptr;
    };
    ASSERT_TRUE(StepUntil(ended, std::chrono::seconds(60)));

    if (endpoint.retryPopup && Fails(endpoint, fault)) {
        // No network (the network probe fetches the terms page), or a server error.
        ASSERT_NE(MessagePopup(), nullptr);
        EXPECT_THAT(MessagePopup()->titleText->text,
                    ::testing::AnyOf(std::string(Constants::_networkTitle), std::string(Constants::_networkErrorTitle)));
        EXPECT_FALSE(MainLoaded());
        // The popup's button tries again: with the fault gone, the boot goes on.
        server->SetFaults({});
        Answer(MessagePopup(), "ConfirmBtn");
        ASSERT_TRUE(StepUntil(ended, std::chrono::seconds(60)));
    }
    EXPECT_TRUE(MainLoaded());
    EXPECT_EQ(MessagePopup(), nullptr);

    // The resource version is recorded exactly when the package is in place.
    const bool packageInPlace = std::filesystem::exists(DataPath("AssetBundle/Android/Android"));
    EXPECT_EQ(packageInPlace, SavedResourceVersion() == ServedResourceVersion());
    EXPECT_EQ(packageInPlace, !(endpoint.pattern == std::string("/files/resource/*") && Fails(endpoint, fault)));

    // Every thumbnail in the cache is the whole picture; nothing half-written is left.
    const std::filesystem::path cache = DataPath("cache");
    if (std::filesystem::exists(cache))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(cache)) {
            if (!entry.is_regular_file()) continue;
            const std::string path = entry.path().string();
            EXPECT_FALSE(path.ends_with(ThumbnailBatch::kDownloadSuffix)) << path;
            const std::filesystem::path served = Tree() / std::filesystem::relative(entry.path(), cache);
            if (std::filesystem::exists(served)) {
                EXPECT_EQ(std::filesystem::file_size(entry.path()), std::filesystem::file_size(served)) << path;
            }
        }
}

std::vector<FaultCase> AllCases() {
    std::vector<FaultCase> cases;
    for (const Endpoint& endpoint : kEndpoints)
        for (const Fault fault : kFaults) cases.push_back({&endpoint, fault});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryEndpoint, BootFaultTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             return std::string(info.param.endpoint->name) + "_" + Name(info.param.fault);
                         });

}  // namespace
