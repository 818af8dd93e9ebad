#include "engine/core/AtomicFile.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, std::string_view step, int error) {
    throw FileError(fmt::format("cannot {0} {1}: {2}", step, path.string(), std::strerror(error)));
}

// The file about to be replaced, held open (O_PATH: no access needed, nothing opened on a
// device or pipe) so that the rename does not free its blocks while the caller waits: freeing
// a large file's blocks takes the file system about as long as writing them. The last
// reference goes on a thread of its own.
class ReplacedFile {
public:
    explicit ReplacedFile(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_PATH | O_CLOEXEC | O_NOFOLLOW)) {}
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;
    ~ReplacedFile() {
        if (fd_ >= 0) ::close(fd_);
    }

    void ReleaseInBackground() {
        if (fd_ < 0) return;
        try {
            std::thread([fd = fd_] { ::close(fd); }).detach();
            fd_ = -1;
        } catch (const std::system_error&) {
            // No thread to spare: the destructor releases it here.
        }
    }

private:
    int fd_;
};

// A rename is on disk only once its folder is.
void SyncFolder(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        log::Warning("{0} was replaced, but its folder could not be flushed to disk ({1}); the change may not survive "
                     "a power loss",
                     path.string(), std::strerror(errno));
    }
    if (fd >= 0) ::close(fd);
}

}  // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) Fail(path.parent_path(), "create folder", ec.value());
    }
    std::string temp = path.string() + ".tmpXXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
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
    ReplacedFile replaced(path);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        Fail(path, "replace", error);
    }
    SyncFolder(path);
    replaced.ReleaseInBackground();
}

}  // namespace engine
