/*
 * Keeps an ordered list of contents and one running pointer, which is only ever set from the front
 * of the list. Whether the head leaves through Remove or an ending Report, it is erased, the
 * pointer cleared and StartNext called, in that order, so the next content starts at once.
 * Contents are raw pointers compared by address.
 */
#include "call/DownloadQueue.h"

#include <algorithm>
#include <utility>

DownloadQueue::DownloadQueue(std::function<void(Character&)> start) : start_(std::move(start)) {}

bool DownloadQueue::Enqueue(Character& content) {
    if (Contains(content)) return false;
    entries_.push_back(&content);
    return true;
}

bool DownloadQueue::Remove(const Character& content) {
    const auto found = std::find(entries_.begin(), entries_.end(), &content);
    if (found == entries_.end()) return false;
    entries_.erase(found);
    if (running_ == &content) {
        running_ = nullptr;
        StartNext();
    }
    return true;
}

bool DownloadQueue::Contains(const Character& content) const {
    return std::find(entries_.begin(), entries_.end(), &content) != entries_.end();
}

void DownloadQueue::StartNext() {
    if (running_) return;
    if (entries_.empty()) return;
    // Set before the callback, so a report made from inside it already matches.
    running_ = entries_.front();
    start_(*running_);
}

DownloadQueue::Outcome DownloadQueue::Report(const Character& content, bool ended, bool onDevice) {
    if (running_ != &content) return Outcome::Ignored;
    if (!ended) return Outcome::Progress;
    FinishHead();
    return onDevice ? Outcome::Completed : Outcome::Failed;
}

void DownloadQueue::FinishHead() {
    entries_.erase(std::find(entries_.begin(), entries_.end(), running_));
    running_ = nullptr;
    StartNext();
}

float DownloadQueue::ShownProgress(float download, float unzip) {
    // A finished transfer (1.0) with unpacking at 0.5 shows 0.75.
    return std::clamp((download + unzip) * 0.5f, 0.0f, 1.0f);
}
