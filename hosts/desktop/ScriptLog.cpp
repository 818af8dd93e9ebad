/*
 * Gathers captured log lines into a queue and searches it from the oldest on.
 */
#include "ScriptLog.h"

#include <algorithm>

bool ScriptLog::Contains(const std::string& text) {
    for (engine::LogLine& line : capture_.TakeLines()) unread_.push_back(std::move(line.text));
    while (unread_.size() > kKeptLines) unread_.pop_front();
    const auto match = std::find_if(unread_.begin(), unread_.end(),
                                    [&](const std::string& line) { return line.find(text) != std::string::npos; });
    if (match == unread_.end()) return false;
    // With A, B and C queued, a match on B leaves C; a miss removes nothing.
    unread_.erase(unread_.begin(), match + 1);
    return true;
}
