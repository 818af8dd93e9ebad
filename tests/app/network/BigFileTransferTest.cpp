// The worker's queue: order, duplicates, progress, cancellation and stopping.
#include "support/BigFileTransferArchives.h"

#include "engine/core/Log.h"
#include "network/ZipExtractor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Files are numbered from 1 and the number is added to the content: NumberedFiles(3, "old") ends
// with file3.txt holding "old3". Using another word for a second archive shows which of the two a
// file came from.
std::vector<ArchiveEntry> NumberedFiles(int count, const std::string& content) {
    std::vector<ArchiveEntry> entries;
    for (int i = 1; i <= count; ++i) entries.push_back({"file" + std::to_string(i) + ".txt", content + std::to_string(i)});
    return entries;
}

std::string Upper(std::string text) {
    // std::toupper is defined only for values of unsigned char and EOF. A plain char may be
    // negative, hence the inner cast.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

class BigFileTransferTest : public BigFileTransferFixture {};

TEST_F(BigFileTransferTest, ASavePathAlreadyWaitingIsNotQueuedAgain) {
    BigFileTransfer& transfer = Transfer();
    const fs::path archive = Dir() / "package.zip";
    WriteArchive(archive, NumberedFiles(1, "a"));
    engine::LogCapture log;
    JobRecorder first, duplicate, again, later;

    // The worker is started only further down, so this job is certain to be still waiting when the
    // next call brings the same path.
    Queue(archive, Dir() / "first", first);
    Queue(Upper(archive.string()), Dir() / "second", duplicate);  // equal ignoring case
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "WriteAllBytesAsync add queue: " + archive.string()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "WriteAllBytesAsync already contained: " + Upper(archive.string())));
    EXPECT_TRUE(transfer.IsContained(archive.string()));
    EXPECT_EQ(transfer.GetFileInfo(archive.string()), nullptr);  // waiting, not started

    // Once the worker has taken the job, the same save path may be queued again.
    first.onComplete = [&] {
        // Runs inside the completion callback of the first job, so queuing must not block on
        // anything held during that callback. The archive is already deleted by then; the empty
        // unzip path lets the job succeed without it.
        transfer.WriteAllBytesAsync(std::nullopt, archive.string(), "", again.CompleteCallback(), nullptr);
    };
    StartOnce();
    EXPECT_TRUE(first.Wait().success);
    const JobRecorder::Completion repeated = again.Wait();
    EXPECT_TRUE(repeated.success);
    EXPECT_EQ(repeated.path, archive.string());

    // Jobs run in order: once a later job is done, the dropped one would have run.
    EXPECT_TRUE(Unzip(Dir() / "missing-but-empty.zip", "", later).success);
    // The job just awaited names an archive that was never made. Without an unzip path nothing is
    // opened, so it serves purely as a marker behind the others.
    EXPECT_EQ(duplicate.CompletionCount(), 0u);
    EXPECT_TRUE(duplicate.ProgressReports().empty());
    EXPECT_FALSE(fs::exists(Dir() / "second"));
    EXPECT_FALSE(transfer.IsContained(archive.string()));
}

TEST_F(BigFileTransferTest, AJobWithoutUnzipPathCompletesAtOnceWithItsSavePath) {
    const fs::path archive = Dir() / "kept.zip";
    WriteArchive(archive, NumberedFiles(2, "x"));
    JobRecorder job;
    const JobRecorder::Completion done = Unzip(archive, "", job);
    EXPECT_TRUE(done.success);
    EXPECT_EQ(done.path, archive.string());
    EXPECT_EQ(done.message, "");
    EXPECT_TRUE(job.ProgressReports().empty());
    EXPECT_TRUE(fs::exists(archive));  // nothing unpacked, nothing deleted
}

TEST_F(BigFileTransferTest, ProgressComesOnlyWhenUnpackingOverExistingFiles) {
    const fs::path archive = Dir() / "three.zip";
    const fs::path folder = Dir() / "out";

    // Into an empty folder: the one-call extraction, without progress.
    WriteArchive(archive, NumberedFiles(3, "old"));
    engine::LogCapture log;
    JobRecorder fresh;
    const JobRecorder::Completion first = Unzip(archive, folder, fresh);
    EXPECT_TRUE(first.success);
    EXPECT_EQ(first.path, folder.string());
    EXPECT_EQ(first.message, "");
    EXPECT_TRUE(fresh.ProgressReports().empty());
    // Success deletes the archive, which is why it is written again for the second part.
    EXPECT_FALSE(fs::exists(archive));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "UnZip info._savePath: " + archive.string() + ". canceled: false"));
    EXPECT_EQ(ReadFile(folder / "file3.txt"), "old3");

    // Over the same files: entry by entry, 33 %, 66 % and 100 % reported as 0.99.
    WriteArchive(archive, NumberedFiles(3, "new"));
    JobRecorder over;
    const JobRecorder::Completion second = Unzip(archive, folder, over);
    EXPECT_TRUE(second.success);
    EXPECT_EQ(second.message, "");
    // Percentages are cut, not rounded: 2 of 3 is 66.7 and arrives as 0.66. The value never
    // reaches 1; the end is told by the completion callback.
    EXPECT_THAT(over.ProgressValues(), ElementsAre(FloatEq(0.33f), FloatEq(0.66f), FloatEq(0.99f)));
    for (const JobRecorder::Progress& report : over.ProgressReports()) {
        EXPECT_EQ(report.path, folder.string());
        EXPECT_TRUE(report.success);
        EXPECT_EQ(report.message, "");
    }
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(ReadFile(folder / ("file" + std::to_string(i) + ".txt")), "new" + std::to_string(i));
    EXPECT_FALSE(fs::exists(archive));
}

TEST_F(BigFileTransferTest, CancelStopsStartingEntries) {
    struct Case {
        const char* how;
        std::function<void(BigFileTransfer&, const std::string& savePath)> cancel;
    };
    const Case cases[] = {
        {"Cancel", [](BigFileTransfer& transfer, const std::string& savePath) { transfer.Cancel(savePath); }},
        {"GetFileInfo",
         [](BigFileTransfer& transfer, const std::string& savePath) {
             // Looking up the upper-case path shows that this search ignores case too. Setting the
             // flag on the returned object works only if the worker reads that same object.
             const auto info = transfer.GetFileInfo(Upper(savePath));
             ASSERT_NE(info, nullptr);
             EXPECT_TRUE(info->EqualSavePath(savePath));
             info->_cancel = true;
         }},
    };
    constexpr int kFiles = 40;
    BigFileTransfer& transfer = Transfer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const fs::path archive = Dir() / (std::string(c.how) + ".zip");
        const fs::path folder = Dir() / c.how;
        WriteArchive(archive, NumberedFiles(kFiles, "old"));
        // Preparation: reports come only when files are in the way, and the cancel below is sent
        // from a report.
        ASSERT_TRUE(Unzip(archive, folder).success);
        WriteArchive(archive, NumberedFiles(kFiles, "new"));

        engine::LogCapture log;
        JobRecorder job;
        job.onProgress = [&](std::size_t reports) {
            if (reports == 2) c.cancel(transfer, archive.string());
        };
        const JobRecorder::Completion done = Unzip(archive, folder, job);
        EXPECT_FALSE(done.success);
        // A cancelled job is unsuccessful but has no message, and its archive is deleted all the
        // same. A failed job brings a message and keeps the archive.
        EXPECT_EQ(done.message, "");
        // 1 of 40 is 2.5 %, cut to 0.02, and 2 of 40 is 0.05. The cancel comes inside the second
        // report, so there must be no third.
        EXPECT_THAT(job.ProgressValues(), ElementsAre(FloatEq(0.02f), FloatEq(0.05f)));
        // The files in hand when the cancel came are finished; no entry is started after it.
        int rewritten = 0;
        for (int i = 1; i <= kFiles; ++i) {
            const std::string content = ReadFile(folder / ("file" + std::to_string(i) + ".txt"));
            EXPECT_TRUE(content == "old" + std::to_string(i) || content == "new" + std::to_string(i)) << content;
            rewritten += content.starts_with("new");
        }
        EXPECT_GE(rewritten, 2);
        // Two files are reported as done, and each writer may finish up to two more. The bound
        // means something only while it is below kFiles: 18 writers give 38, but 19 would give 40
        // and let everything through.
        EXPECT_LE(rewritten, 2 + 2 * static_cast<int>(ZipExtractor::kMaxWriters));
        EXPECT_FALSE(fs::exists(archive));
        EXPECT_TRUE(log.Contains("UnZip info._savePath: " + archive.string() + ". canceled: true"));
    }
}

TEST_F(BigFileTransferTest, JobsRunInOrderAndQueuingNeverWaitsForAnExtraction) {
    BigFileTransfer& transfer = Transfer();
    const fs::path folder = Dir() / "out";
    const fs::path parked = Dir() / "parked.zip";
    WriteArchive(parked, NumberedFiles(3, "p"));
    ASSERT_TRUE(Unzip(parked, folder).success);
    WriteArchive(parked, NumberedFiles(3, "q"));

    // The first job stops inside its first progress report until the main thread has queued
    // and looked up jobs: none of that may wait for the extraction in hand.
    std::promise<void> inside;
    std::promise<void> queued;
    JobRecorder first;
    first.onProgress = [&](std::size_t reports) {
        // A promise can be set only once, and a second set_value would throw, so later reports
        // leave at once.
        if (reports != 1) return;
        inside.set_value();
        // Holds the worker here until the main thread sets `queued`. The time limit turns a
        // deadlock into a failed test instead of a hang.
        EXPECT_EQ(queued.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    };
    std::mutex orderMutex;
    std::vector<std::string> order;
    // The returned callback keeps the name by value, since the parameter is gone by the time it is
    // called. The list is shared with the test's own thread, hence the lock.
    auto record = [&](const char* name) {
        return [&, name](const std::string&, bool, const std::string&) {
            std::lock_guard lock(orderMutex);
            order.push_back(name);
        };
    };
    // The completion goes to `record` and not to `first`, so nothing may wait on `first`. Its end
    // shows in the order list.
    transfer.WriteAllBytesAsync(std::nullopt, parked.string(), folder.string(), record("first"), first.ProgressCallback());
    StartOnce();
    ASSERT_EQ(inside.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);

    std::vector<JobRecorder> later(3);
    const char* names[] = {"second", "third", "fourth"};
    for (int i = 0; i < 3; ++i) {
        const fs::path archive = Dir() / (std::string(names[i]) + ".zip");
        WriteArchive(archive, NumberedFiles(1, names[i]));
        JobRecorder& job = later[static_cast<std::size_t>(i)];
        const auto complete = job.CompleteCallback();
        transfer.WriteAllBytesAsync(
            std::nullopt, archive.string(), (Dir() / names[i]).string(),
            [&, complete, name = names[i]](const std::string& path, bool success, const std::string& message) {
                // Recording comes before `complete`, which lets the main thread's Wait return. The
                // other way round, the list could be read before "fourth" was in it.
                record(name)(path, success, message);
                complete(path, success, message);
            },
            nullptr);
    }
    // The two lookups answer different questions: IsContained finds a job that is still waiting,
    // GetFileInfo the one in hand.
    EXPECT_TRUE(transfer.IsContained((Dir() / "third.zip").string()));
    EXPECT_NE(transfer.GetFileInfo(parked.string()), nullptr);
    queued.set_value();

    for (JobRecorder& job : later) EXPECT_TRUE(job.Wait().success);
    EXPECT_EQ(transfer.GetFileInfo(parked.string()), nullptr);  // completed jobs are not listed
    std::lock_guard lock(orderMutex);
    EXPECT_THAT(order, ElementsAre("first", "second", "third", "fourth"));
}

TEST_F(BigFileTransferTest, ReleaseDuringALongExtractionStopsItAndKeepsTheArchive) {
    BigFileTransfer& transfer = Transfer();
    // Many small files, because the stop has to take effect while there are still entries left.
    constexpr int kFiles = 2000;
    const fs::path archive = Dir() / "long.zip";
    const fs::path folder = Dir() / "out";
    WriteArchive(archive, NumberedFiles(kFiles, "old"));
    ASSERT_TRUE(Unzip(archive, folder).success);
    WriteArchive(archive, NumberedFiles(kFiles, "new"));

    std::promise<void> running;
    std::promise<void> releasing;
    JobRecorder job, waiting;
    job.onProgress = [&](std::size_t reports) {
        if (reports != 1) return;
        running.set_value();
        EXPECT_EQ(releasing.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    };
    // No start is needed, as the unzip above has left the worker running.
    Queue(archive, folder, job);
    const fs::path next = Dir() / "next.zip";
    WriteArchive(next, NumberedFiles(1, "n"));
    Queue(next, Dir() / "next", waiting);
    ASSERT_EQ(running.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);

    engine::LogCapture log;
    // Must come before Release, which waits for the job in hand. That job is held in its callback
    // until this is set, so the reverse order would stall until the 60 seconds ran out.
    releasing.set_value();
    transfer.Release();

    // Release has waited for the job in hand, which stopped early and reported once.
    ASSERT_EQ(job.CompletionCount(), 1u);
    const JobRecorder::Completion done = job.Wait();
    EXPECT_FALSE(done.success);
    EXPECT_THAT(done.message, HasSubstr("worker stopped"));
    EXPECT_LT(job.ProgressReports().size(), static_cast<std::size_t>(kFiles));
    // Unlike a cancel, stopping the worker keeps the archive, so the same job can be queued again
    // later.
    EXPECT_TRUE(fs::exists(archive));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UnZip failed: " + archive.string()));

    // The waiting job was not taken; a new start runs it.
    EXPECT_EQ(waiting.CompletionCount(), 0u);
    EXPECT_TRUE(transfer.IsContained(next.string()));
    transfer.Run();
    EXPECT_TRUE(waiting.Wait().success);
    EXPECT_EQ(ReadFile(Dir() / "next" / "file1.txt"), "n1");
}

TEST_F(BigFileTransferTest, StartingAgainReplacesTheWorker) {
    engine::LogCapture log;
    Transfer().Run();
    Transfer().Run();
    std::size_t starts = 0;
    // Each comparison gives true or false and is added as 1 or 0, so only lines equal to the whole
    // text are counted.
    for (const std::string& line : log.Texts()) starts += line == "BigFileTransfer StartThread!!!";
    EXPECT_EQ(starts, 2u);
    const fs::path archive = Dir() / "one.zip";
    WriteArchive(archive, NumberedFiles(1, "x"));
    JobRecorder job;
    // The job is queued after the second start, so its success shows that the replacement worker
    // serves the queue.
    Queue(archive, Dir() / "out", job);
    EXPECT_TRUE(job.Wait().success);
}

}  // namespace
