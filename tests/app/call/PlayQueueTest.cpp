/*
 * Checks which contents follow one another when calls and songs are played. A queue is filled
 * either from a tapped content, which comes first, or for continuous play in list order; both keep
 * only downloaded contents. After each end, AfterEnd decides whether to stop, to offer another
 * story or to play the next content, and it moves the queue on itself. The tests steer the result
 * through the set of downloaded ids, which the queue reads through a callback.
 */
#include "call/PlayQueue.h"

#include "catalog/Character.h"
#include "catalog/CharacterData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

class PlayQueueTest : public ::testing::Test {
protected:
    // The callback looks into the set each time it is asked, so a test can change what counts as
    // downloaded and fill the queue again. c6 stays out of the set to show that the filter works.
    PlayQueueTest() : queue([this](const Character& content) { return downloaded.count(content.Id()) > 0; }, 7) {
        for (const char* id : {"c1", "c2", "c3", "c4", "c5", "c6"}) {
            auto data = std::make_shared<VxNetwork::CharacterData>();
            data->_id = id;
            contents.push_back(std::make_unique<Character>(data, 1, VxNetwork::CategoryType::CALL));
            list.push_back(contents.back().get());
        }
    }
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const Character* content : queue.Entries()) ids.push_back(content->Id());
        return ids;
    }

    std::set<std::string> downloaded{"c1", "c2", "c3", "c4", "c5"};
    // These own the characters, while the list and the queue hold plain pointers to them. They
    // must therefore stay alive and in place for as long as the queue is used.
    std::vector<std::unique_ptr<Character>> contents;
    std::vector<Character*> list;
    PlayQueue queue;
};

TEST_F(PlayQueueTest, ATappedCallComesFirstAndTheOtherDownloadedCallsFollowShuffled) {
    queue.SetPlayQueueList(list, *list[2], true);
    std::vector<std::string> ids = Ids();
    ASSERT_EQ(ids.size(), 5u);
    EXPECT_EQ(ids.front(), "c3");
    // The order after the first entry is shuffled, so only that part is sorted before comparing.
    // The tapped call has to be in front without any sorting.
    std::sort(ids.begin() + 1, ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"c3", "c1", "c2", "c4", "c5"})) << "c6 is not downloaded";
    EXPECT_EQ(queue.Type(), PlayQueue::PlayType::Single);
}

TEST_F(PlayQueueTest, ATappedSongKeepsCatalogueOrderAndNothingFollowsIt) {
    queue.SetPlayQueueList(list, *list[3], false);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"c4", "c1", "c2", "c3", "c5"}));
    EXPECT_EQ(queue.AfterEnd(false, false), PlayQueue::Next::Stop);
}

TEST_F(PlayQueueTest, AfterASingleCallAnotherStoryIsOfferedOnlyWithAnotherDownloadedCall) {
    queue.SetPlayQueueList(list, *list[0], true);
    EXPECT_EQ(queue.AfterEnd(true, false), PlayQueue::Next::OfferAnotherStory);

    // With only c1 downloaded the queue holds nothing but the call that just ended, so there is
    // nothing else to offer.
    downloaded = {"c1"};
    queue.SetPlayQueueList(list, *list[0], true);
    EXPECT_EQ(queue.AfterEnd(true, false), PlayQueue::Next::Stop);
}

TEST_F(PlayQueueTest, AnotherStoryWalksTheQueueAndWrapsPastTheLast) {
    downloaded = {"c1", "c2"};
    // Tapping c2 gives the queue c2, c1. The first acceptance moves to index 1 (c1), the second
    // goes past the last entry and wraps to index 0 (c2).
    queue.SetPlayQueueList(list, *list[1], true);
    EXPECT_EQ(queue.AcceptAnotherStory()->Id(), "c1");
    EXPECT_EQ(queue.AcceptAnotherStory()->Id(), "c2");
    EXPECT_EQ(queue.Index(), 0u);
}

// AfterEnd advances before it returns PlayNext, so Current is read after it. After the fifth
// content it returns Stop and Current is null, so Current may only be dereferenced while the
// answer is PlayNext.
TEST_F(PlayQueueTest, ContinuousPlayRunsEveryDownloadedContentOnceInOrderThenStops) {
    ASSERT_TRUE(queue.SetContinuous(list));
    std::vector<std::string> played{queue.Current()->Id()};
    while (queue.AfterEnd(true, false) == PlayQueue::Next::PlayNext) played.push_back(queue.Current()->Id());
    EXPECT_EQ(played, (std::vector<std::string>{"c1", "c2", "c3", "c4", "c5"}));
    EXPECT_EQ(queue.Current(), nullptr);

    downloaded.clear();
    EXPECT_FALSE(queue.SetContinuous(list));
}

TEST_F(PlayQueueTest, HangingUpClearsTheQueueSoNothingFollows) {
    for (bool continuous : {false, true}) {
        if (continuous)
            queue.SetContinuous(list);
        else
            queue.SetPlayQueueList(list, *list[0], true);
        // The second flag means the user hung up. It empties the queue, so a later normal end also
        // finds nothing to play.
        EXPECT_EQ(queue.AfterEnd(true, true), PlayQueue::Next::Stop) << continuous;
        EXPECT_TRUE(queue.Entries().empty());
        EXPECT_EQ(queue.AfterEnd(true, false), PlayQueue::Next::Stop);
    }
}

TEST_F(PlayQueueTest, ShuffleKeepsEveryEntry) {
    std::vector<Character*> shuffled = list;
    queue.ShuffleList(shuffled);
    // Both lists are sorted by address and compared, which catches a lost or doubled entry without
    // depending on the shuffled order.
    std::vector<Character*> sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    std::vector<Character*> expected = list;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    std::vector<Character*> empty;
    queue.ShuffleList(empty);
    EXPECT_TRUE(empty.empty());
}

}  // namespace
