/*
 * Checks a queue that downloads one content at a time, in the order in which contents were added.
 * A test enqueues contents and calls StartNext, and the queue answers through a callback that
 * writes the started id into a list. The tests then play the part of the downloader by passing end
 * and success flags to Report. They compare the outcome, the running head and the list of starts.
 * No real transfer takes place, so each step runs synchronously.
 */
#include "call/DownloadQueue.h"

#include "catalog/Character.h"
#include "catalog/CharacterData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class DownloadQueueTest : public ::testing::Test {
protected:
    // The callback only records the id. It leaves the content running until a test reports its
    // end, which lets the tests look at the state in between.
    DownloadQueueTest() : queue([this](Character& content) { started.push_back(content.Id()); }) {
        for (const char* id : {"a", "b", "c"}) {
            auto data = std::make_shared<VxNetwork::CharacterData>();
            data->_id = id;
            contents.push_back(std::make_unique<Character>(data, 1, VxNetwork::CategoryType::CALL));
        }
    }
    Character& A() { return *contents[0]; }
    Character& B() { return *contents[1]; }
    Character& C() { return *contents[2]; }

    // The queue hands out pointers to these characters, so they are declared before it and outlive
    // it. The list of starts also comes first because the callback writes to it.
    std::vector<std::unique_ptr<Character>> contents;
    std::vector<std::string> started;
    DownloadQueue queue;
};

TEST_F(DownloadQueueTest, OneDownloadAtATimeHeadFirstAndEachEndStartsTheNext) {
    // StartNext is called after every Enqueue, yet only A starts: while a head is running, further
    // calls start nothing.
    for (Character* content : {&A(), &B(), &C()}) {
        queue.Enqueue(*content);
        queue.StartNext();
    }
    EXPECT_EQ(started, (std::vector<std::string>{"a"}));
    EXPECT_EQ(queue.Report(A(), false, false), DownloadQueue::Outcome::Progress);
    // An end report removes A and starts B by itself, with no StartNext in between.
    EXPECT_EQ(queue.Report(A(), true, true), DownloadQueue::Outcome::Completed);
    EXPECT_EQ(queue.Running(), &B());
    // A failed download does not stall the queue: the next one starts.
    EXPECT_EQ(queue.Report(B(), true, false), DownloadQueue::Outcome::Failed);
    EXPECT_EQ(queue.Report(C(), true, true), DownloadQueue::Outcome::Completed);
    EXPECT_EQ(started, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(queue.Empty());
    EXPECT_FALSE(queue.IsDownloading());
}

TEST_F(DownloadQueueTest, TheEndOfADownloadIsTakenOnceAndOnlyForTheRunningHead) {
    queue.Enqueue(A());
    queue.Enqueue(B());
    queue.StartNext();
    // B is queued but not started: its reports (a stale download of earlier) change nothing.
    EXPECT_EQ(queue.Report(B(), true, true), DownloadQueue::Outcome::Ignored);
    EXPECT_EQ(queue.Entries().size(), 2u);
    EXPECT_EQ(queue.Report(A(), true, true), DownloadQueue::Outcome::Completed);
    // A second end report of A (the frame after) neither removes B nor starts anything.
    EXPECT_EQ(queue.Report(A(), true, true), DownloadQueue::Outcome::Ignored);
    EXPECT_EQ(queue.Entries(), (std::vector<Character*>{&B()}));
    EXPECT_EQ(started, (std::vector<std::string>{"a", "b"}));
}

TEST_F(DownloadQueueTest, AContentIsQueuedOnceAndRemovingItTakesItOut) {
    EXPECT_TRUE(queue.Enqueue(A()));
    EXPECT_FALSE(queue.Enqueue(A()));
    EXPECT_TRUE(queue.Enqueue(B()));
    queue.StartNext();
    // B waits: removing it leaves A running.
    EXPECT_TRUE(queue.Remove(B()));
    EXPECT_FALSE(queue.Contains(B()));
    EXPECT_EQ(queue.Running(), &A());
    EXPECT_FALSE(queue.Remove(B()));
    EXPECT_EQ(started, (std::vector<std::string>{"a"}));
}

TEST_F(DownloadQueueTest, CancellingTheRunningHeadStartsTheNextAndItsLateReportsAreIgnored) {
    queue.Enqueue(A());
    queue.Enqueue(B());
    queue.StartNext();
    EXPECT_TRUE(queue.Remove(A()));
    EXPECT_EQ(queue.Running(), &B());
    // A has already left the queue, so even a failed end report for it must not touch B, which is
    // now running.
    EXPECT_EQ(queue.Report(A(), true, false), DownloadQueue::Outcome::Ignored);
    EXPECT_EQ(queue.Running(), &B());
    EXPECT_TRUE(queue.Remove(B()));
    EXPECT_FALSE(queue.IsDownloading());
    EXPECT_EQ(started, (std::vector<std::string>{"a", "b"}));
}

// Shown progress is the mean of the two parts, with the result held at 1. For example, a full
// transfer and half the unpacking give (1 + 0.5) / 2 = 0.75. A transfer value of 1.5 still shows
// 1.
TEST(DownloadQueueProgress, TransferAndUnpackingCountHalfEach) {
    struct Case {
        float download, unzip, shown;
    } cases[] = {{0, 0, 0}, {0.5f, 0, 0.25f}, {1, 0, 0.5f}, {1, 0.5f, 0.75f}, {1, 1, 1}, {1.5f, 1, 1}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DownloadQueue::ShownProgress(c.download, c.unzip), c.shown) << c.download << " " << c.unzip;
}

}  // namespace
