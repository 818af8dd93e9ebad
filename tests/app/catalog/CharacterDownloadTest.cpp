// A content's download end to end: the package served on loopback, streamed into its file by
// the request manager, routed to its item by request id, unpacked into the data directory by
// the unzip worker, and reported each frame to its watcher.
#include "support/CatalogTestEnvironment.h"
#include "core/FileConstants.h"
#include "support/BigFileTransferArchives.h"
#include "core/VxFunction.h"

#include "support/LoopbackServer.h"

#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <map>
#include <mutex>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Runs downloads against a local PackageServer and watches them from start to last report.
// Catalogue builds the item ab_1 with a package address, and Download starts it through the
// manager and steps frames until neither transfer nor unpacking is running, collecting a Report
// per callback. The tests then compare the reports, the files in the data directory, the item's
// state and the log. Transfers and unpacking run on other threads in real time, so the tests wait
// for conditions and not for a fixed number of frames. Below is the path of the call's bundle,
// both in the zip and under the data directory.
constexpr const char* kMainFile = "AssetBundle/Android/assets/resource_editor/contents/dalbo/ab/ab_1.quabe.movra3d";

// Serves packages by name; "/held/<name>" sends the first bytes of a package, then waits
// until the test lets it go (or the server stops).
class PackageServer {
public:
    // The routes are registered before Start, so the server never runs without them.
    PackageServer() {
        server_.Routes().Get(R"(/packages/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            // Works on a copy taken under the lock, so a Serve from the test thread cannot change
            // the map while the answer is built.
            const std::map<std::string, std::string> packages = Packages();
            const auto found = packages.find(req.matches[1]);
            if (found == packages.end()) {
                res.status = 404;
                return;
            }
            res.set_content(found->second, "application/zip");
        });
        server_.Routes().Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            // The answer declares 100000 bytes. The first call, at offset 0, writes 1000 of them,
            // which is enough for the client to report progress. The next call blocks in
            // WaitForRelease, and its false ends the answer short.
            res.set_content_provider(100000, "application/zip", [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (offset > 0 && !WaitForRelease()) return false;
                const std::string part(offset == 0 ? 1000 : 100000 - offset, 'z');
                return sink.write(part.data(), part.size());
            });
        });
        server_.Start();
    }
    // Sets the flag under the lock and then wakes the waiting handler. Without this, a handler
    // still blocked in WaitForRelease could hold up the stopping of the server, which is destroyed
    // right after this body.
    ~PackageServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
    }

    // Serving a name again replaces its bytes for later requests.
    void Serve(const std::string& name, const std::string& bytes) {
        std::lock_guard lock(mutex_);
        packages_[name] = bytes;
    }
    std::string Url(const std::string& path) const { return server_.Url(path); }

private:
    std::map<std::string, std::string> Packages() {
        std::lock_guard lock(mutex_);
        return packages_;
    }
    bool WaitForRelease() {
        std::unique_lock lock(mutex_);
        // The predicate covers a handler that arrives after the destructor has notified: it sees
        // the flag and does not sleep.
        changed_.wait(lock, [this] { return stopping_; });
        return false;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, std::string> packages_;
    bool stopping_ = false;
    // Declared last and so destroyed first, while the mutex, the condition variable and the map
    // that its handlers use still exist.
    engine::test::LoopbackServer server_;
};

// One call of the watcher. The defaulted comparison is exact, also for the floats, so a finished
// download must report precisely 1 and 1.
struct Report {
    float progress;
    float unzipProgress;
    bool success;
    friend bool operator==(const Report&, const Report&) = default;
};

class CharacterDownloadTest : public CatalogTestEnvironment {
protected:
    CharacterDownloadTest() { BigFileTransfer::Instance().Run(); }

    // A zip of the call ab_1 as the content server packs it.
    std::string Package() {
        // Built inside the data directory, read into memory and removed again, so the archive is
        // not left among the files a test looks at.
        const fs::path zip = dataDirectory.Path() / "package.zip";
        WriteArchive(zip, {{kMainFile, "bundle"}, {"AssetBundle/Android/assets/resource_editor/contents/dalbo/ab/extra.bin", "x"}});
        std::string bytes = ReadFile(zip);
        fs::remove(zip);
        return bytes;
    }
    // The catalogue with the call ab_1 whose package is at `file`.
    Character& Catalogue(const std::string& file) {
        // The order matters: SetContentsInfo hands over the server's lists, SetCategoryContents
        // makes the items from them, and only then can GetCharacter find ab_1. The pointer is
        // dereferenced unchecked, so the category must list the content.
        Manager().SetContentsInfo({{ServerContent("ab_1", 1, "", file)}, {ServerCategory("animals", "CALL", {"ab_1"})}});
        Manager().SetCategoryContents();
        return *Manager().GetCharacter("animals", "ab_1");
    }
    // Starts the download through the manager and steps until its watcher has had the last
    // report: one frame after a report that saw both steps ended (the worker may have ended
    // just after the manager looked).
    bool Download(Character& item) {
        bool done = false;
        Manager().StartDownloading(
            [&](Character* reported, float progress, float unzip, bool success) {
                EXPECT_EQ(reported, &item);
                reports.push_back({progress, unzip, success});
                // Worked out anew at every report, because the item can still be unpacking when
                // its transfer has ended.
                done = !item.IsDownloading() && !item.IsUnzipping();
            },
            {&item});
        // False here means the time limit of 30 seconds passed without a last report. The callers
        // assert on it before they look at reports.back().
        const bool ended = StepUntil([&] { return done; });
        Step();
        return ended;
    }

    PackageServer server;
    std::vector<Report> reports;
};

TEST_F(CharacterDownloadTest, ADownloadedPackageIsUnpackedCountsAsDownloadedAndEndsTheReports) {
    server.Serve("ab_1.zip", Package());
    Character& item = Catalogue(server.Url("/packages/ab_1.zip"));
    WriteFile(item.OldFilePath() + "old/voice.ogg");  // the previous generation's copy
    EXPECT_FALSE(item.IsAlreadyDownloaded());
    EXPECT_TRUE(item.IsExistOldFile());

    engine::LogCapture log;
    ASSERT_TRUE(Download(item));
    EXPECT_EQ(reports.back(), (Report{1, 1, true}));
    for (std::size_t i = 1; i < reports.size(); ++i) {
        EXPECT_GE(reports[i].progress, reports[i - 1].progress);
        EXPECT_GE(reports[i].progress + reports[i].unzipProgress, reports[i - 1].progress + reports[i - 1].unzipProgress);
    }
    const std::size_t count = reports.size();
    Step();
    Step();
    EXPECT_EQ(reports.size(), count);  // the last report was the last

    EXPECT_TRUE(item.IsAlreadyDownloaded());
    EXPECT_EQ(ReadFile(DataPath(kMainFile)), "bundle");
    EXPECT_FALSE(fs::exists(item.DownloadFile()));  // the store deletes the package
    EXPECT_TRUE(log.Contains("StartDownloading == " + server.Url("/packages/ab_1.zip") + " , requestId == " +
                             std::to_string(item.RequestId())));
    EXPECT_TRUE(log.Contains("request url: " + server.Url("/packages/ab_1.zip") + ", success: true"));
    EXPECT_TRUE(log.Contains("WriteAllBytesAsync unzipPath: " + dataDirectory.Path().string()));
    EXPECT_TRUE(log.Contains("WriteAllBytesAsync callback: "));

    // Downloaded anew: the old folder goes at its next check.
    EXPECT_FALSE(item.IsExistOldFile());
    EXPECT_FALSE(fs::exists(item.OldFilePath()));

    // The record's flag reached the file once the download ended, before any rebuild: a start
    // without network finds the content on the device.
    bool loaded = false;
    const auto saved =
        VxFunction::LoadData<std::vector<VxNetwork::CharacterData>>(FileConstants::_characterDataFile, loaded);
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->front()._needDownloadContent);
}

TEST_F(CharacterDownloadTest, ARaisedFileVersionCountsAsNotDownloadedThoughTheOldFileStays) {
    server.Serve("ab_1.zip", Package());
    Character& item = Catalogue(server.Url("/packages/ab_1.zip"));
    ASSERT_TRUE(Download(item));
    ASSERT_TRUE(item.IsAlreadyDownloaded());

    Manager().SetContentsInfo({{ServerContent("ab_1", 2, "", server.Url("/packages/ab_1.zip"))},
                               {ServerCategory("animals", "CALL", {"ab_1"})}});
    Manager().SetCategoryContents();
    // Fetched again after the rebuild. The earlier reference is not used from here on, as the
    // rebuild may have replaced the item.
    Character& updated = *Manager().GetCharacter("animals", "ab_1");
    EXPECT_FALSE(updated.IsAlreadyDownloaded());
    EXPECT_TRUE(fs::exists(updated.FilePath()));

    // Unpacking over the files in place replaces them.
    server.Serve("ab_1.zip", Package());
    // Clears the first run's reports, so that back() can only come from the second download.
    reports.clear();
    ASSERT_TRUE(Download(updated));
    EXPECT_EQ(reports.back(), (Report{1, 1, true}));
    EXPECT_TRUE(updated.IsAlreadyDownloaded());
}

TEST_F(CharacterDownloadTest, AFailedTransferOrUnpackingLeavesTheItemNotDownloaded) {
    struct Case {
        const char* name;
        const char* path;
        std::string body;
    };
    // The two cases fail at different steps. An empty body is never served, so the first gets a
    // 404 and the transfer fails. The second arrives whole and fails when it is unpacked.
    const Case cases[] = {
        {"missing on the server", "/packages/none.zip", ""},
        {"damaged package", "/packages/damaged.zip", "this is no zip archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.body.empty()) server.Serve("damaged.zip", c.body);
        // The catalogue is set again for each case because the package address is part of the
        // server entry.
        Character& item = Catalogue(server.Url(c.path));
        reports.clear();
        ASSERT_TRUE(Download(item));
        EXPECT_FALSE(reports.back().success);
        EXPECT_FALSE(item.IsAlreadyDownloaded());
        EXPECT_TRUE(item.NeedDownloadContents());
        if (!c.body.empty()) {
            EXPECT_TRUE(fs::exists(item.DownloadFile()));  // kept when it cannot be unpacked
        }
    }
}

TEST_F(CharacterDownloadTest, APackageNamingTheApplicationsOwnFilesIsRefusedWhole) {
    // Names inside the data directory that the application writes itself; "../" names are
    // the unzip worker's to refuse.
    struct Case {
        const char* entry;
        const char* kept;  // the application's file the entry would replace (it may rewrite it itself)
    };
    const Case cases[] = {
        {"save/appData", "save/appData"},
        {"Save/CharacterData", "save/characterData"},
        {"AssetBundle/../save/categoryData", "save/categoryData"},
        {"PREFS.json", "PREFS.json"},
        {"cache/thumb/ab_2.png", "cache/thumb/ab_2.png"},
        {"assetbundle/compress/ab_2.zip", "AssetBundle/Compress/ab_2.zip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        WriteFile(DataPath(c.kept), "kept");
        const fs::path zip = dataDirectory.Path() / "crafted.zip";
        WriteArchive(zip, {{kMainFile, "bundle"}, {c.entry, "replaced"}});
        server.Serve("ab_1.zip", ReadFile(zip));
        fs::remove(zip);
        Character& item = Catalogue(server.Url("/packages/ab_1.zip"));
        reports.clear();
        engine::LogCapture log;
        ASSERT_TRUE(Download(item));
        EXPECT_FALSE(reports.back().success);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The package of the content \"ab_1\" is refused"));
        EXPECT_NE(ReadFile(DataPath(c.kept)), "replaced");
        EXPECT_FALSE(fs::exists(DataPath(kMainFile))) << "nothing of it is written";
        EXPECT_TRUE(item.NeedDownloadContents());
    }
}

TEST_F(CharacterDownloadTest, ACancelledTransferEndsWithoutSuccess) {
    // The held address keeps the transfer open after its first 1000 bytes, which leaves time to
    // cancel it midway.
    Character& item = Catalogue(server.Url("/held"));
    bool done = false;
    Manager().StartDownloading(
        [&](Character*, float progress, float unzip, bool success) {
            reports.push_back({progress, unzip, success});
            // Looks at the transfer alone, since a cancelled package is not expected to reach
            // unpacking.
            done = !item.IsDownloading();
        },
        {&item});
    // Cancelled once the first bytes have been written.
    ASSERT_TRUE(StepUntil([&] { return !reports.empty() && reports.back().progress > 0; }));
    engine::LogCapture log;
    Manager().CancelDownloading({&item});
    EXPECT_TRUE(log.Contains("cancel download _downloading == true , _unzipping == false"));
    // The server is still waiting in its handler here, so it is the cancelling that ends the
    // transfer, and the watcher must still be told.
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_FALSE(reports.back().success);
    EXPECT_FALSE(item.IsUnzipping());
    EXPECT_TRUE(item.NeedDownloadContents());
    EXPECT_TRUE(log.Contains("request url: " + server.Url("/held") + ", success: false"));
}

TEST_F(CharacterDownloadTest, APackageWithoutAddressOrUsableIdEndsAsAFailedTransferWithoutARequest) {
    // Two items that must be refused for different reasons: ab_1 loses its address below, and ".."
    // is an id that cannot name a file.
    Manager().SetContentsInfo({{ServerContent("ab_1", 1), ServerContent("..", 1)},
                               {ServerCategory("animals", "CALL", {"ab_1", ".."})}});
    Manager().SetCategoryContents();
    std::vector<Character*> items = *Manager().GetCharactersById("animals");
    // Cleared in the record itself, because ServerContent replaces an empty file with a held
    // address and so cannot produce this state.
    const_cast<VxNetwork::CharacterData*>(items[0]->Data())->_file.clear();
    engine::LogCapture log;
    std::vector<std::pair<std::string, bool>> ended;
    // Starts the items directly and not through the manager.
    for (Character* item : items)
        item->StartDownloading([&](Character* reported, float, float, bool success) {
            ended.emplace_back(reported->Id(), success);
        });
    // Both errors are logged before a frame has run, while the watchers are checked after the two
    // steps below.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The content \"ab_1\" has no package address"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "StartDownloading: the content id \"..\" cannot name a file"));
    Step();
    Step();
    // The exact list also proves that neither item reports twice over the two frames.
    EXPECT_THAT(ended, ElementsAre(std::make_pair(std::string("ab_1"), false), std::make_pair(std::string(".."), false)));
    // This message would show that a web request had been made.
    EXPECT_FALSE(log.Contains("WebRequestParam url"));
}

TEST_F(CharacterDownloadTest, UnpackingWithACallbackTellsItOnTheWorkerAndLeavesTheProgressAlone) {
    Character& item = Catalogue(server.Url("/packages/ab_1.zip"));
    // Puts the package where a finished download would have left it, so SaveData can be tested
    // without a transfer. Nothing is served in this test.
    WriteFile(item.DownloadFile(), Package());
    // Declared before SaveData because the callback holds a reference to it. The future may be
    // taken afterwards, as the promise keeps a value that was set earlier.
    std::promise<bool> outcome;
    item.SaveData(std::nullopt, [&](bool success) { outcome.set_value(success); });
    std::future<bool> result = outcome.get_future();
    // No frame is stepped while waiting, so the callback cannot depend on the engine loop. The
    // limit turns a callback that never comes into a failure.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_TRUE(result.get());
    EXPECT_FALSE(item.IsUnzipping());
    EXPECT_TRUE(item.IsAlreadyDownloaded());
}

}  // namespace
