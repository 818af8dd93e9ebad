/*
 * Sends a body held in memory or read from an open file, one block per call. FromText or FromFile
 * builds the object, and SendNext is then called repeatedly with the offset and length still to
 * go. sent_ grows across those calls, and both the drop limit and the trickle schedule are worked
 * out from it, so one object serves one transfer. The StopSignal is held by reference and has to
 * outlive the body.
 */
#include "ResponseBody.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace contentserver {
namespace {

constexpr std::uint64_t kBlockBytes = 64 * 1024;
// A trickled body goes out in about this many blocks a second.
constexpr std::int64_t kTrickleBlocksPerSecond = 20;

}  // namespace

ResponseBody::ResponseBody(std::string text, int fd, std::uint64_t size, Pacing pacing, const StopSignal& stop)
    : text_(std::move(text)), fd_(fd), size_(size), pacing_(pacing), stop_(stop) {}

ResponseBody::~ResponseBody() {
    if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<ResponseBody> ResponseBody::FromText(std::string text, Pacing pacing, const StopSignal& stop) {
    // Taken before the move below, since the order in which constructor arguments are evaluated is
    // not fixed.
    const std::uint64_t size = text.size();
    return std::unique_ptr<ResponseBody>(new ResponseBody(std::move(text), -1, size, pacing, stop));
}

std::unique_ptr<ResponseBody> ResponseBody::FromFile(const std::filesystem::path& file, Pacing pacing,
                                                     const StopSignal& stop) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // Asks the open descriptor, not the path, so type and size belong to the file that will be
    // read even if the path is replaced meanwhile.
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<ResponseBody>(
        new ResponseBody({}, fd, static_cast<std::uint64_t>(status.st_size), pacing, stop));
}

bool ResponseBody::Read(std::uint64_t offset, std::size_t size, char* into) const {
    if (fd_ < 0) {
        if (offset + size > text_.size()) return false;
        std::memcpy(into, text_.data() + offset, size);
        return true;
    }
    while (size > 0) {
        const ssize_t read = ::pread(fd_, into, size, static_cast<off_t>(offset));
        if (read <= 0) return false;  // an error, or the file shrank under us
        into += read;
        offset += static_cast<std::uint64_t>(read);
        size -= static_cast<std::size_t>(read);
    }
    return true;
}

bool ResponseBody::SendNext(std::uint64_t offset, std::uint64_t length, const Write& write) {
    if (stop_.Raised()) return false;
    std::uint64_t size = std::min(length, kBlockBytes);
    if (pacing_.bytesPerSecond > 0) {
        // At 20000 bytes a second a block is 1000 bytes. Below 20 the division gives 0, and the
        // max keeps blocks at one byte so that the transfer still advances.
        const auto perBlock = static_cast<std::uint64_t>(std::max<std::int64_t>(1, pacing_.bytesPerSecond / kTrickleBlocksPerSecond));
        size = std::min(size, perBlock);
    }
    if (pacing_.dropAfterBytes) {
        const auto limit = static_cast<std::uint64_t>(*pacing_.dropAfterBytes);
        if (sent_ >= limit) {
            dropped_ = true;
            return false;
        }
        // With a limit of 1500 and blocks of 1000, the calls send 1000, then 500, and the third
        // sets dropped_.
        size = std::min(size, limit - sent_);
    }
    block_.resize(size);
    if (!Read(offset, block_.size(), block_.data()) || !write(block_.data(), block_.size())) return false;
    if (!firstBlock_) firstBlock_ = std::chrono::steady_clock::now();
    sent_ += size;
    // At 20000 bytes a second, 1000 sent bytes are due 50 ms after the first block and 2000 at 100
    // ms, so a slow write shortens the next wait instead of lowering the rate.
    if (pacing_.bytesPerSecond > 0) {
        // The time by which `sent_` bytes are due at the rate, counted from the first block.
        const auto due = *firstBlock_ + std::chrono::microseconds(static_cast<std::int64_t>(
                                            static_cast<double>(sent_) * 1e6 / static_cast<double>(pacing_.bytesPerSecond)));
        if (!stop_.WaitUntil(due)) return false;
    }
    return true;
}

}  // namespace contentserver
