// A call of the sample content kit through the catalogue, served on loopback: the call
// catalogue merges, the call downloads and unpacks, counts as downloaded, loads its character
// and a background from its bundles, and plays its cues for its clip's length on a stepped
// clock, ending once.
#include "ContentKit.h"
#include "call/CameraData.h"
#include "catalog/CatalogTestEnvironment.h"
#include "network/models/JsonMapper.h"

#include "net/LoopbackServer.h"

#include "engine/anim/Animation.h"
#include "engine/scene/Camera.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CatalogueWithKitTest : public CatalogTestEnvironment {
protected:
    CatalogueWithKitTest() {
        tree = dataDirectory.Path().string() + "-tree";
        contentkit::KitOptions options;
        options.seed = 11;
        options.calls = 1;
        options.songs = 0;
        options.voice = contentkit::VoiceSource::Melody;
        options.threads = 2;
        contentkit::KitSummary summary;
        std::string error;
        generated = contentkit::GenerateTree(tree, options, summary, error);
        EXPECT_TRUE(generated) << error;

        server.Routes().Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            const fs::path file = tree / "files" / std::string(req.matches[1]);
            if (!fs::is_regular_file(file)) {
                res.status = 404;
                return;
            }
            res.set_content(ReadText(file), "application/octet-stream");
        });
        server.Start();
        BigFileTransfer::Instance().Run();

        engine::GameObject& camera = engine::GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<engine::Camera>();
    }
    ~CatalogueWithKitTest() override {
        std::error_code ignored;
        fs::remove_all(tree, ignored);
    }

    // An answer of the tree as the server gives it to this client.
    std::string Answer(const std::string& name) const {
        std::string text = ReadText(tree / "api" / (name + ".json"));
        const std::string base = server.Url("");
        for (std::size_t at; (at = text.find("{{BASE}}")) != std::string::npos;) text.replace(at, 8, base);
        return text;
    }
    // The shared resource package (the backgrounds), unpacked as the boot unpacks it.
    void InstallResources() {
        const std::string package = FileConstants::GetCachePath(FileConstants::_resourceFile);
        fs::create_directories(fs::path(package).parent_path());
        fs::copy_file(tree / "files/resource/resource.zip", package);
        std::promise<bool> done;
        BigFileTransfer::Instance().WriteAllBytesAsync(
            std::nullopt, package, FileConstants::GetPathForDocumentsPath(""),
            [&](const std::string&, bool success, const std::string&) { done.set_value(success); }, nullptr);
        std::future<bool> result = done.get_future();
        ASSERT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        ASSERT_TRUE(result.get());
    }

    fs::path tree;
    bool generated = false;
    engine::test::LoopbackServer server;
};

TEST_F(CatalogueWithKitTest, AServedCallDownloadsLoadsAndPlaysItsCuesForItsClipLength) {
    ASSERT_TRUE(generated);
    InstallResources();
    const auto answer = VxNetwork::JsonMapper::ToObject<VxNetwork::ContentsInfo>(Answer("contents"));
    ASSERT_TRUE(answer.result);
    Manager().SetContentsInfo(*answer.result);
    Manager().SetCategoryContents();
    const auto calls = Manager().GetCategory(VxNetwork::CategoryType::CALL);
    ASSERT_TRUE(calls && !calls->empty());
    std::vector<Character*>* items = Manager().GetCharacters(calls->front());
    ASSERT_TRUE(items && !items->empty());
    Character& item = *items->front();
    EXPECT_FALSE(item.IsAlreadyDownloaded());

    bool downloaded = false;
    bool succeeded = false;
    Manager().StartDownloading(
        [&](Character*, float progress, float unzip, bool success) {
            downloaded = !item.IsDownloading() && !item.IsUnzipping();
            succeeded = success && progress + unzip == 2;
        },
        {&item});
    ASSERT_TRUE(StepUntil([&] { return downloaded; }));
    Step();
    EXPECT_TRUE(succeeded);
    ASSERT_TRUE(item.IsAlreadyDownloaded());

    engine::GameObject& contents = engine::GameObject::Create("ContentsParent");
    engine::GameObject& backgrounds = engine::GameObject::Create("BackgroundParent");
    Manager().Attach(&contents.GetTransform(), &backgrounds.GetTransform());
    bool loaded = false;
    EXPECT_TRUE(Manager().StartLoading([&](Character*, bool success, const std::string&) { loaded = success; }, item));
    for (int i = 0; i < 120 && item.IsLoading(); ++i) Step();
    ASSERT_TRUE(loaded);
    ASSERT_NE(item.BackgroundObject(), nullptr);
    EXPECT_EQ(item.CharacterObject()->Parent(), &contents);

    const engine::Animation* animation = item.CharacterObject()->GetComponent<engine::Animation>();
    ASSERT_TRUE(animation && animation->Clip());
    const double length = animation->Clip()->Length();
    const auto* cues = item.CharacterObject()->GetComponent<CameraData>();
    ASSERT_TRUE(cues && !cues->_cameraInfoList.empty());
    const engine::Transform& camera = engine::Camera::Main()->GetTransform();

    constexpr double kFrame = 0.125;
    int ends = 0;
    item.Play([&](Character*) { ++ends; });
    const engine::Vector3 start = camera.LocalPosition();
    bool moved = false;
    double elapsed = 0;
    while (ends == 0 && elapsed < length + 60) {
        Step(kFrame);
        elapsed += kFrame;
        moved = moved || !(camera.LocalPosition() == start);
    }
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(moved);
    // The moves back come on top of the clip's time.
    EXPECT_GE(elapsed, length);
    for (int i = 0; i < 40; ++i) Step(kFrame);
    EXPECT_EQ(ends, 1);
}

}  // namespace
