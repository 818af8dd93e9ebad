#pragma once
// The main screen's download queue: contents download one at a time, head first. A content is
// queued at most once; removing the running head starts the next one; the reports of a
// download are taken only for the running head, and its end (finished or failed) is taken
// once, after which the next head starts. A failed download never stalls the queue.
// Main thread only.
#include <functional>
#include <vector>

class Character;

class DownloadQueue {
public:
    // What a download report meant for the queue.
    enum class Outcome {
        Ignored,    // not the running head (a cancelled or stale download): nothing to show
        Progress,   // the head is still downloading or unpacking
        Completed,  // the head is on the device; the next head has started
        Failed,     // the head ended without being on the device; the next head has started
    };

    // `start` begins the download of a content that became the running head.
    explicit DownloadQueue(std::function<void(Character&)> start);

    // Appends the content; false (and nothing changes) when it is queued already.
    bool Enqueue(Character& content);
    // Removes the content; when it was the running head the next head starts. False when it
    // was not queued.
    bool Remove(const Character& content);
    bool Contains(const Character& content) const;

    // Starts the head when nothing runs; with an empty queue clears the running state.
    void StartNext();

    // A report of `content`'s download: `ended` once neither the transfer nor the unpacking
    // runs any more, `onDevice` whether the content is then downloaded.
    Outcome Report(const Character& content, bool ended, bool onDevice);

    bool IsDownloading() const { return running_ != nullptr; }
    // The content in download, or null.
    Character* Running() const { return running_; }
    const std::vector<Character*>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }

    // The combined progress the list shows: transfer and unpacking count half each, in 0..1.
    static float ShownProgress(float download, float unzip);

private:
    void FinishHead();

    std::function<void(Character&)> start_;
    std::vector<Character*> entries_;
    Character* running_ = nullptr;
};
