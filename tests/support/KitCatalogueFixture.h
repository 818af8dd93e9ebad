#pragma once
// The catalogue against the sample content kit's tree, served by the content server on a free
// loopback port: the tree (one call, one song, melody voice) is generated once per run of the
// test program; each test gets the catalogue through the application's own requests and merge,
// and can switch the server's faults or serve a changed copy of the tree.
#include "support/CatalogTestEnvironment.h"
#include "support/ServedKitTree.h"
#include "core/AppSettings.h"
#include "core/ApplicationConstants.h"
#include "core/FileConstants.h"
#include "network/C2SPacket.h"
#include "network/JsonResponse.h"
#include "support/TempDirectory.h"

#include "engine/scene/Camera.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <memory>
#include <string>

class KitCatalogueTest : public CatalogTestEnvironment {
protected:
    static void SetUpTestSuite() { kitTree.Make(11, 1, 1); }
    static void TearDownTestSuite() { kitTree.Remove(); }
    static std::filesystem::path Tree() { return kitTree.Root(); }

    KitCatalogueTest() {
        ApplicationConstants::SetDeviceIdSource([] { return std::string("kit-device"); });
        VxNetwork::WebManager::Instance().RegisterObserver(&catalogue);
        BigFileTransfer::Instance().Run();
        engine::GameObject& camera = engine::GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<engine::Camera>();
    }
    ~KitCatalogueTest() override {
        VxNetwork::WebManager::Instance().UnregisterObserver(&catalogue);
        server.Stop();
    }
    void SetUp() override {
        ASSERT_TRUE(kitTree.Made());
        Serve(Tree());
    }

    // Serves `root` (instead of what was served before) at the same address.
    void Serve(const std::filesystem::path& root) { server.Serve(root); }

    // Asks the server for both catalogues as the application does, merges each answer as it
    // comes and rebuilds the runtime catalogue once both are in.
    void FetchCatalogue() {
        VxNetwork::C2SPacket::SendRequest_Contents();
        VxNetwork::C2SPacket::SendRequest_Songs();
        ASSERT_TRUE(StepUntil([&] { return catalogue.answers == 2; }));
        ASSERT_EQ(catalogue.merged, 2) << "both answers held a catalogue";
        Manager().SetCategoryContents();
    }
    // The first item of the first category of the type.
    Character& FirstItem(VxNetwork::CategoryType type) {
        const auto categories = Manager().GetCategory(type);
        if (!categories || categories->empty()) throw std::runtime_error("no category of the type");
        std::vector<Character*>* items = Manager().GetCharacters(categories->front());
        if (!items || items->empty()) throw std::runtime_error("an empty category");
        return *items->front();
    }

    // What a download watcher heard: every report, and the last one once the download is over.
    struct Watch {
        int reports = 0;
        bool ended = false;
        bool success = false;
        float progress = 0;
        float unzipProgress = 0;
        bool transferring = false;  // a report with some of the transfer done and more to come
    };
    Character::CharacterDownloadDelegate Watcher(Watch& watch) {
        return [&watch](Character* item, float progress, float unzip, bool success) {
            ++watch.reports;
            watch.progress = progress;
            watch.unzipProgress = unzip;
            watch.success = success;
            watch.transferring = watch.transferring || (progress > 0 && progress < 1);
            watch.ended = !item->IsDownloading() && !item->IsUnzipping();
        };
    }
    // Downloads the item through the catalogue until its watcher hears the end.
    Watch Download(Character& item) {
        Watch watch;
        Manager().StartDownloading(Watcher(watch), {&item});
        EXPECT_TRUE(StepUntil([&] { return watch.ended; }));
        return watch;
    }

    // The shared resource package (the backgrounds), unpacked as the boot unpacks it.
    void InstallResources() {
        const std::string package = FileConstants::GetCachePath(FileConstants::_resourceFile);
        std::filesystem::create_directories(std::filesystem::path(package).parent_path());
        std::filesystem::copy_file(Tree() / "files/resource/resource.zip", package);
        std::promise<bool> done;
        BigFileTransfer::Instance().WriteAllBytesAsync(
            std::nullopt, package, FileConstants::GetPathForDocumentsPath(""),
            [&](const std::string&, bool success, const std::string&) { done.set_value(success); }, nullptr);
        std::future<bool> result = done.get_future();
        ASSERT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        ASSERT_TRUE(result.get());
    }

    // Merges the catalogue answers into the catalogue, as the loading screen does.
    struct CatalogueObserver : VxNetwork::WebObserver {
        int answers = 0;
        int merged = 0;
        void WebResponseHandler(VxNetwork::WebStatusCode, VxNetwork::WebResponseState& result) override {
            const bool songs = dynamic_cast<VxNetwork::H_SONGSINFO*>(&result) != nullptr;
            auto* answer = dynamic_cast<VxNetwork::JsonResponse<VxNetwork::ContentsInfo>*>(&result);
            if (!answer) return;
            ++answers;
            if (!answer->result.result) return;
            if (songs)
                CharacterManager::Instance().SetSongsInfo(*answer->result.result);
            else
                CharacterManager::Instance().SetContentsInfo(*answer->result.result);
            ++merged;
        }
    };

    static inline SuiteKitTree kitTree;

    CatalogueObserver catalogue;
    KitTreeServer server;
};
