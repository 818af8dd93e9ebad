/*
 * Tests downloads into files at two levels. The first tests send requests through the manager to a
 * local server and check the file, the answer and the progress reports together. The later ones
 * drive a `FileDownloadHandler` by hand: creating it empties the file, an announced length may
 * follow, then blocks are received, and `CompleteContent` or `Close` ends the transfer. Calling
 * these steps directly lets a test stop early or fail a write at a chosen point.
 */
#include "WebTestFixture.h"

#include "network/FileDownloadHandler.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <tuple>

namespace webtest {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Downloads through the manager into files.

TEST_F(WebTest, FileDownloadWithLengthCreatesTheFoldersAndReportsProgressToTheEnd) {
    // Three full buffers and 123 bytes more, so the transfer needs several reports and does not
    // end on a buffer boundary.
    const std::size_t size = 3 * FileDownloadHandler::kBufferSize + 123;
    const std::filesystem::path path = files.Path() / "AssetBundle" / "Compress" / "a" / "pkg.zip";
    Manager().SendRequest({.seqId = kTestProtocol, .url = server.Url("/file/" + std::to_string(size)), .primaryId = 11,
                           .filePath = path.string()});
    ASSERT_TRUE(StepUntilResponses(1));
    const Heard& heard = observer.responses[0];
    EXPECT_EQ(heard.status, WebStatusCode::OK);
    EXPECT_EQ(heard.id, 11);
    EXPECT_FALSE(heard.state->bytes.has_value());
    EXPECT_EQ(ReadFile(path), Pattern(size));

    ASSERT_FALSE(observer.progress.empty());
    // Starts at 0 so that the first report is held to the same rules as the rest: the count must
    // grow, and by no more than one buffer at a time.
    std::int64_t previous = 0;
    for (const HeardProgress& report : observer.progress) {
        EXPECT_EQ(report.state->id, 11);
        EXPECT_GT(report.args.bytesProcessed, previous);
        EXPECT_LE(report.args.bytesProcessed - previous, static_cast<std::int64_t>(FileDownloadHandler::kBufferSize));
        // The reported length may differ from the real one by up to a byte, whereas the final byte
        // count below must be exact.
        EXPECT_NEAR(report.args.contentLength, static_cast<double>(size), 1.0);
        previous = report.args.bytesProcessed;
    }
    EXPECT_EQ(observer.progress.back().args.progress, 1.0f);
    EXPECT_EQ(observer.progress.back().args.bytesProcessed, static_cast<std::int64_t>(size));
}

// A chunked answer announces no length, so no share can be worked out. Reports still arrive, but
// progress and total stay 0 even in the last one, and just the byte count moves.
TEST_F(WebTest, FileDownloadWithoutLengthReportsNoProgressUntilItCompletes) {
    const std::size_t size = 300000;
    const std::filesystem::path path = files.Path() / "chunked.bin";
    Manager().SendRequest({.seqId = kTestProtocol, .url = server.Url("/chunked/" + std::to_string(size)),
                           .primaryId = 12, .filePath = path.string()});
    ASSERT_TRUE(StepUntilResponses(1));
    EXPECT_EQ(observer.responses[0].status, WebStatusCode::OK);
    EXPECT_EQ(ReadFile(path), Pattern(size));
    ASSERT_FALSE(observer.progress.empty());
    for (const HeardProgress& report : observer.progress) {
        EXPECT_EQ(report.args.progress, 0.0f);
        EXPECT_EQ(report.args.contentLength, 0);
    }
    EXPECT_EQ(observer.progress.back().args.bytesProcessed, static_cast<std::int64_t>(size));
}

TEST_F(WebTest, SecondDownloadToTheSamePathReplacesTheFileFromTheFirstByte) {
    const std::filesystem::path path = files.Path() / "again.bin";
    Manager().SendRequest({.seqId = kTestProtocol, .url = server.Url("/file/200000"), .primaryId = 1,
                           .filePath = path.string()});
    // The first download must be finished before the second starts, because both write to the same
    // path.
    ASSERT_TRUE(StepUntilResponses(1));
    ASSERT_EQ(std::filesystem::file_size(path), 200000u);
    Manager().SendRequest({.seqId = kTestProtocol, .url = server.Url("/text"), .primaryId = 2,
                           .filePath = path.string()});
    ASSERT_TRUE(StepUntilResponses(2));
    EXPECT_EQ(observer.responses[1].status, WebStatusCode::OK);
    // The second body is 11 bytes long, so anything left of the first 200000 would show behind it.
    EXPECT_EQ(ReadFile(path), "hello dalbo");
}

// Two failures side by side: the server answers 404 for a path that can be written, and a good
// answer is meant for a path that cannot be created.
TEST_F(WebTest, FailedDownloadLeavesItsFileAndAnUnwritableTargetReportsAnError) {
    LogCapture capture;
    const std::filesystem::path failed = files.Path() / "missing.bin";
    // The temporary stream closes at the end of this statement, leaving an ordinary file where the
    // second path needs a folder.
    std::ofstream(files.Path() / "blocker") << "a file where a folder should be";
    const std::filesystem::path unwritable = files.Path() / "blocker" / "sub" / "x.bin";
    Manager().SendRequest({.seqId = kTestProtocol, .url = server.Url("/missing"), .primaryId = 1,
                           .filePath = failed.string()});
    Manager().SendRequest({.seqId = kTestProtocol, .url = server.Url("/text"), .primaryId = 2,
                           .filePath = unwritable.string()});
    ASSERT_TRUE(StepUntilResponses(2));
    // Both requests are sent before any frame is stepped, so answers are looked up by id instead
    // of by order.
    EXPECT_EQ(observer.ForId(1)->status, WebStatusCode::ERROR);
    EXPECT_TRUE(std::filesystem::exists(failed));
    EXPECT_EQ(observer.ForId(2)->status, WebStatusCode::ERROR);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "network error::"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, unwritable.string()));
    EXPECT_EQ(Manager().ActiveCount(), 0u);
}

// The receiver on its own.

class FileDownloadHandlerTest : public ::testing::Test {
protected:
    // The callback stores its reports in the fixture, so a handler must not outlive the test. All
    // handlers use the same `path`, and each new one empties that file.
    std::unique_ptr<FileDownloadHandler> Make(std::int32_t offset) {
        return std::make_unique<FileDownloadHandler>(
            std::vector<std::uint8_t>{}, path.string(),
            [this](float progress, std::int64_t received, std::int64_t total) {
                reports.emplace_back(progress, received, total);
            },
            offset);
    }
    // An empty block arrives here as a valid pointer with size 0, which is a different case from a
    // null pointer.
    static bool Receive(FileDownloadHandler& handler, std::string_view block) {
        return handler.ReceiveData(reinterpret_cast<const std::uint8_t*>(block.data()), static_cast<int>(block.size()));
    }

    // Must stay declared before `path`, whose initial value is built from it.
    TestDataDirectory files;
    std::filesystem::path path = files.Path() / "received.bin";
    std::vector<std::tuple<float, std::int64_t, std::int64_t>> reports;
};

// The capture starts before the handler is made because the offset is logged during construction.
// The file is already empty at that point, before any block arrives.
TEST_F(FileDownloadHandlerTest, EmptiesAnExistingFileAndLogsTheOffset) {
    std::ofstream(path) << "old contents";
    LogCapture capture;
    auto handler = Make(0);
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "FileDownloadHandler:::: offset: 0"));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

// 50 of 200 bytes is 0.25, which a float holds exactly, so plain equality works. The single report
// comes from the block; completing adds none.
TEST_F(FileDownloadHandlerTest, ProgressIsTheShareOfTheAnnouncedLength) {
    auto handler = Make(0);
    handler->ReceiveContentLength(200);
    EXPECT_TRUE(Receive(*handler, std::string(50, 'x')));
    handler->CompleteContent();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_tuple(0.25f, std::int64_t{50}, std::int64_t{200}));
    EXPECT_EQ(handler->GetProgress(), 0.25f);
}

TEST_F(FileDownloadHandlerTest, ShortTransferGivesBackTheSpaceReservedForTheAnnouncedLength) {
    auto handler = Make(0);
    // Announces 8 MiB, far more than the 9 bytes that follow.
    handler->ReceiveContentLength(std::int64_t{8} << 20);
    Receive(*handler, "only this");
    handler->Close();  // as when the transfer fails: no CompleteContent
    // The file's length alone would not show space still reserved beyond its end, so the allocated
    // blocks are read too. `st_blocks` counts units of 512 bytes, and the total must stay below 1
    // MiB.
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_size, 9);
    EXPECT_LT(status.st_blocks * 512, std::int64_t{1} << 20);
}

// With offset 3 the first block `abcdef` loses `abc`, and `gh` is written whole, giving `defgh`.
// The offset is not applied again to the second block, and a negative one leaves nothing out.
TEST_F(FileDownloadHandlerTest, OffsetLeavesOutTheStartOfTheFirstBlockWritten) {
    const struct {
        std::int32_t offset;
        const char* written;
    } cases[] = {{0, "abcdefgh"}, {3, "defgh"}, {-4, "abcdefgh"}};
    for (const auto& c : cases) {
        auto handler = Make(c.offset);
        Receive(*handler, "abcdef");
        Receive(*handler, "gh");
        handler->CompleteContent();
        EXPECT_EQ(ReadFile(path), c.written) << c.offset;
    }
}

// A null pointer with a size and a real pointer without one are both refused by returning false,
// and neither counts as progress.
TEST_F(FileDownloadHandlerTest, EmptyBlockStopsTheTransfer) {
    auto handler = Make(0);
    LogCapture capture;
    EXPECT_FALSE(handler->ReceiveData(nullptr, 10));
    EXPECT_FALSE(Receive(*handler, ""));
    EXPECT_TRUE(capture.Contains("FileDownloadHandler :: ReceiveData - received a null/empty buffer"));
    EXPECT_TRUE(reports.empty());
}

TEST_F(FileDownloadHandlerTest, WriteErrorIsLoggedAndTheTransferGoesOn) {
    auto handler = Make(0);
    // Closing first leaves the handler without an open file, which makes the next write fail.
    handler->Close();
    LogCapture capture;
    EXPECT_TRUE(Receive(*handler, "lost"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "web request append file byte error: " + path.string()));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot write " + path.string()));
    // Progress follows the bytes received, so the block is reported even though it was not
    // written.
    EXPECT_EQ(reports.size(), 1u);
}

}  // namespace
}  // namespace webtest
