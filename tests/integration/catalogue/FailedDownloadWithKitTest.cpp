// Downloads of the sample content kit's packages that do not end well: cancelled while the
// package trickles in, and a package that is not a zip. Either leaves the item not downloaded,
// and its watcher hears the end with success false.
#include "support/KitCatalogueFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class FailedDownloadWithKitTest : public KitCatalogueTest {};

TEST_F(FailedDownloadWithKitTest, ACancelledTransferLeavesTheItemNotDownloaded) {
    FetchCatalogue();
    Character& item = FirstItem(VxNetwork::CategoryType::CALL);
    contentserver::FaultSwitches faults;
    faults.trickle.push_back({"/files/packages/*", 16 * 1024});
    server->SetFaults(faults);

    Watch watch;
    Manager().StartDownloading(Watcher(watch), {&item});
    ASSERT_TRUE(StepUntil([&] { return watch.transferring; })) << "the package trickles in";
    ASSERT_TRUE(item.IsDownloading());
    Manager().CancelDownloading({&item});
    ASSERT_TRUE(StepUntil([&] { return watch.ended; }));
    EXPECT_FALSE(watch.success);
    Step();
    EXPECT_FALSE(item.IsAlreadyDownloaded());
    EXPECT_FALSE(std::filesystem::exists(item.FilePath()));

    // Nothing is left wedged: at full speed the same item downloads.
    server->SetFaults({});
    EXPECT_TRUE(Download(item).success);
    Step();
    EXPECT_TRUE(item.IsAlreadyDownloaded());
}

TEST_F(FailedDownloadWithKitTest, APackageThatIsNotAZipLeavesTheItemNotDownloaded) {
    TempDirectory copy;
    std::filesystem::copy(Tree(), copy.Path() / "tree", std::filesystem::copy_options::recursive);
    std::ofstream(copy.Path() / "tree/files/packages/dalbo_0101.zip", std::ios::binary | std::ios::trunc)
        << "<html><body>502 Bad Gateway</body></html>";
    Serve(copy.Path() / "tree");
    FetchCatalogue();
    Character& item = FirstItem(VxNetwork::CategoryType::CALL);
    ASSERT_EQ(item.Id(), "dalbo_0101");

    engine::LogCapture log;
    const Watch watch = Download(item);
    EXPECT_FALSE(watch.success);
    EXPECT_TRUE(log.Contains("request url: " + *item.DownloadUrl() + ", success: true")) << "the transfer went through";
    Step();
    EXPECT_FALSE(item.IsAlreadyDownloaded());
    EXPECT_TRUE(item.NeedDownloadContents());
    EXPECT_FALSE(std::filesystem::exists(item.FilePath()));
}

}  // namespace
