#include "engine/core/AtomicFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, std::string_view step, int error) {
    throw FileError(fmt::format("cannot {0} {1}: {2}", step, path.string(), std::strerror(error)));
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) Fail(path.parent_path(), "create folder", ec.value());
    }
    std::string temp = path.string() + ".tmpXXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) Fail(path, "create a temporary file beside", errno);

    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            Fail(path, "write", error);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        Fail(path, "flush", error);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        Fail(path, "replace", error);
    }
}

}  // namespace engine
