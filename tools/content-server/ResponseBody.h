#pragma once
// The body of one answer and how it goes out: block by block, at the trickle rate when one is
// set, and cut off after the drop size when one is set. Used by one serving thread at a time.
#include "StopSignal.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace contentserver {

class ResponseBody {
public:
    struct Pacing {
        std::int64_t bytesPerSecond = 0;  // 0: at full speed
        std::optional<std::int64_t> dropAfterBytes;
    };
    using Write = std::function<bool(const char* data, std::size_t size)>;

    static std::unique_ptr<ResponseBody> FromText(std::string text, Pacing pacing, const StopSignal& stop);
    // nullptr when the file cannot be opened.
    static std::unique_ptr<ResponseBody> FromFile(const std::filesystem::path& file, Pacing pacing,
                                                  const StopSignal& stop);
    ~ResponseBody();
    ResponseBody(const ResponseBody&) = delete;
    ResponseBody& operator=(const ResponseBody&) = delete;

    std::uint64_t Size() const { return size_; }

    // Sends the next block of the `length` bytes from `offset` through `write`. false ends the
    // transfer: the drop size was reached, the server is stopping, the file could not be read
    // or the client is gone.
    bool SendNext(std::uint64_t offset, std::uint64_t length, const Write& write);

    std::uint64_t SentBytes() const { return sent_; }
    // The transfer ended because of the drop size.
    bool Dropped() const { return dropped_; }

private:
    ResponseBody(std::string text, int fd, std::uint64_t size, Pacing pacing, const StopSignal& stop);
    bool Read(std::uint64_t offset, std::size_t size, char* into) const;

    std::string text_;
    int fd_ = -1;  // the file, when not text
    std::uint64_t size_ = 0;
    Pacing pacing_;
    const StopSignal& stop_;
    std::string block_;
    std::uint64_t sent_ = 0;
    bool dropped_ = false;
    std::optional<std::chrono::steady_clock::time_point> firstBlock_;
};

}  // namespace contentserver
