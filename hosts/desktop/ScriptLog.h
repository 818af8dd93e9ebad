#pragma once
// The log lines a script's wait-log reads: kept from this object's creation on (the host makes
// it before the application starts, so that start-up lines count), each read at most once.
// Main thread only (lines may be written from any thread).
#include "engine/core/Log.h"

#include <deque>
#include <string>

class ScriptLog {
public:
    // Whether a line written since the last match contains `text`; a match consumes the lines
    // up to it.
    bool Contains(const std::string& text);

    // The lines kept unread at most; older ones are dropped.
    static constexpr std::size_t kKeptLines = 20000;

private:
    engine::LogCapture capture_;
    std::deque<std::string> unread_;
};
