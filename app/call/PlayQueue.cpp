/*
 * Builds the list of contents to play and moves an index through it as they end. Both builders
 * start with Clear, which also resets the type to Single. The queue holds plain pointers, so the
 * contents must outlive their stay in it.
 */
#include "call/PlayQueue.h"

#include "catalog/Character.h"

#include <utility>

PlayQueue::PlayQueue(IsDownloaded isDownloaded, std::uint32_t seed)
    : isDownloaded_(std::move(isDownloaded)), random_(seed) {}

void PlayQueue::SetPlayQueueList(const std::vector<Character*>& list, Character& data, bool isShuffle) {
    Clear();
    // The chosen content is left out by address and by id, so it does not appear twice once it is
    // put in front.
    for (Character* content : list)
        if (content && content != &data && content->Id() != data.Id() && isDownloaded_(*content))
            playQueueData_.push_back(content);
    if (isShuffle) ShuffleList(playQueueData_);
    // Inserted after the shuffle, which therefore cannot move it from index 0.
    playQueueData_.insert(playQueueData_.begin(), &data);
}

bool PlayQueue::SetContinuous(const std::vector<Character*>& list) {
    Clear();
    for (Character* content : list)
        if (content && isDownloaded_(*content)) playQueueData_.push_back(content);
    playType_ = PlayType::Continuous;
    return !playQueueData_.empty();
}

void PlayQueue::ShuffleList(std::vector<Character*>& list) {
    // For an empty list, size() - 1 below would wrap to a huge upper bound.
    if (list.empty()) return;
    std::uniform_int_distribution<std::size_t> pick(0, list.size() - 1);
    for (std::size_t i = 0; i < list.size(); ++i) std::swap(list[pick(random_)], list[pick(random_)]);
}

void PlayQueue::Clear() {
    playQueueData_.clear();
    playQueueIndex_ = 0;
    playType_ = PlayType::Single;
}

PlayQueue::Next PlayQueue::AfterEnd(bool isCall, bool hungUp) {
    if (hungUp) {
        Clear();
        return Next::Stop;
    }
    if (playType_ == PlayType::Single) {
        if (!isCall || playQueueData_.size() < 2) return Next::Stop;
        // The index stays put until AcceptAnotherStory moves it, so a declined offer changes
        // nothing.
        return Next::OfferAnotherStory;
    }
    // With three entries, index 1 gives 2 < 3 and moves on; index 2 gives 3 >= 3 and ends the run.
    if (playQueueIndex_ + 1 >= playQueueData_.size()) {
        Clear();
        return Next::Stop;
    }
    ++playQueueIndex_;
    return Next::PlayNext;
}

Character* PlayQueue::AcceptAnotherStory() {
    if (playQueueData_.empty()) return nullptr;
    // With three entries, index 2 gives (2 + 1) % 3 = 0.
    playQueueIndex_ = (playQueueIndex_ + 1) % playQueueData_.size();
    return playQueueData_[playQueueIndex_];
}

Character* PlayQueue::Current() const {
    return playQueueIndex_ < playQueueData_.size() ? playQueueData_[playQueueIndex_] : nullptr;
}
