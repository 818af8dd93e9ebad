/*
 * Sends log lines to a coloured stderr logger and copies them to the registered LogCapture
 * objects. A capture joins the list on construction and leaves it on destruction. Write holds the
 * list's mutex while Add takes the capture's own, so the locking order is list first, then
 * capture.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// Built on first use, so a capture or log call in another static's initialiser finds it ready.
std::mutex& CapturesMutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

// The static initialiser runs once; spdlog throws when a logger name is registered a second time.
spdlog::logger& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto created = spdlog::stderr_color_mt("dalbo");
        created->set_pattern("%H:%M:%S.%e %^%L%$ %v");
        return created;
    }();
    return *logger;
}

}  // namespace

// Filters the stderr output only: Write still hands debug lines to the captures.
void log::SetDebugShown(bool shown) { Logger().set_level(shown ? spdlog::level::debug : spdlog::level::info); }

void log::Write(LogLevel level, std::string_view text) {
    switch (level) {
        case LogLevel::Debug: Logger().debug(text); break;
        case LogLevel::Info: Logger().info(text); break;
        case LogLevel::Warning: Logger().warn(text); break;
        case LogLevel::Error: Logger().error(text); break;
    }
    std::lock_guard lock(CapturesMutex());
    for (LogCapture* capture : Captures()) capture->Add(level, text);
}

LogCapture::LogCapture() {
    std::lock_guard lock(CapturesMutex());
    Captures().push_back(this);
}

// Waits for a Write in progress on another thread, so no line reaches a capture that is already
// gone.
LogCapture::~LogCapture() {
    std::lock_guard lock(CapturesMutex());
    auto& captures = Captures();
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

void LogCapture::Add(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::Texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& line : lines_) texts.push_back(line.text);
    return texts;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& line) { return line.text.find(fragment) != std::string::npos; });
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& line) {
        return line.level == level && line.text.find(fragment) != std::string::npos;
    });
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

// Copies out and empties under one lock; with Lines followed by Clear, a line added in between
// would be lost.
std::vector<LogLine> LogCapture::TakeLines() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
}

}  // namespace engine
