#pragma once
// What the main screen plays, and what follows the end of each content: a single content
// (after a call, "another story" may be offered) or a continuous run through a category.
// The queue always starts with the chosen content. Main thread only.
#include <cstddef>
#include <functional>
#include <random>
#include <vector>

class Character;

class PlayQueue {
public:
    enum class PlayType { Single = 0, Continuous = 1 };
    // What follows the end of the current content.
    enum class Next {
        Stop,               // nothing more plays
        OfferAnotherStory,  // ask whether to connect another downloaded call
        PlayNext,           // the next entry plays at once (Current() is it)
    };
    // Whether a content is on the device (tests give their own).
    using IsDownloaded = std::function<bool(const Character&)>;

    explicit PlayQueue(IsDownloaded isDownloaded, std::uint32_t seed = std::random_device{}());

    // A single content: `data` first, then the other downloaded contents of `list` in list
    // order, those shuffled when `isShuffle`.
    void SetPlayQueueList(const std::vector<Character*>& list, Character& data, bool isShuffle);
    // A continuous run: every downloaded content of `list` in list order; false (and the queue
    // is empty) when none is downloaded.
    bool SetContinuous(const std::vector<Character*>& list);
    // `count` random pair swaps, count being the list's length.
    void ShuffleList(std::vector<Character*>& list);
    void Clear();

    // What follows the end of the current entry. `isCall`: a call ended (a song never offers
    // another story); `hungUp`: the user ended it by holding the call-end button, which clears
    // the queue. For PlayNext the queue has moved on to the next entry.
    Next AfterEnd(bool isCall, bool hungUp);
    // "Another story" was accepted: the next entry, wrapping to the first past the last.
    Character* AcceptAnotherStory();

    Character* Current() const;
    PlayType Type() const { return playType_; }
    std::size_t Index() const { return playQueueIndex_; }
    const std::vector<Character*>& Entries() const { return playQueueData_; }

private:
    IsDownloaded isDownloaded_;
    std::mt19937 random_;
    std::vector<Character*> playQueueData_;
    std::size_t playQueueIndex_ = 0;
    PlayType playType_ = PlayType::Single;
};
