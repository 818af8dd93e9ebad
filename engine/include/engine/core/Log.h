#pragma once
// The engine's log: three levels a user reads (information, warning, error) and a debug level
// for start-up and shutdown chatter that only a developer needs, shown on request
// (SetDebugShown); fmt-style formats ("{0}" placeholders), one process-wide destination.
// Thread-safe. Tests capture lines with LogCapture, debug lines included.
#include <fmt/format.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {

void Write(LogLevel level, std::string_view text);

// Whether debug lines reach the log's destination (off by default; captures always get them).
void SetDebugShown(bool shown);

template <class... Args>
void Debug(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace log

// While alive, every written line is also kept here (from any thread). Captures nest; each
// sees the lines written during its own lifetime.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts() const;
    // True when some line contains `fragment` (at `level`, if given).
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    void Clear();
    // The lines kept so far, leaving none: a reader that polls loses no line written meanwhile.
    std::vector<LogLine> TakeLines();

private:
    friend void log::Write(LogLevel, std::string_view);
    void Add(LogLevel level, std::string_view text);

    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace engine
