#include "engine/core/AtomicFile.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace engine {
namespace {

// Written bytes are sent on to the disk (without waiting) a slice at a time: the disk then
// writes while the rest is produced, and the flush at the end waits only for the last slice.
constexpr std::size_t kSlice = std::size_t{1} << 20;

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

constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::size_t kTemporaryRandomLength = 6;  // mkostemp's XXXXXX

// The permissions the replacement takes: those of the file it replaces, else the owner's only.
mode_t ModeFor(const std::filesystem::path& path) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) return existing.st_mode & 0777;
    return 0600;
}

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

AtomicFileWriter::AtomicFileWriter(std::filesystem::path path) : path_(std::move(path)) {
    std::error_code ec;
    if (path_.has_parent_path()) {
        std::filesystem::create_directories(path_.parent_path(), ec);
        if (ec) Fail(path_.parent_path(), "create folder", ec.value());
    }
    temp_ = path_.string() + std::string(kTemporarySuffix) + std::string(kTemporaryRandomLength, 'X');
    fd_ = mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0) Fail(path_, "create a temporary file beside", errno);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temp_.c_str());
    }
}

void AtomicFileWriter::Abandon(std::string_view step, int error) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    ::unlink(temp_.c_str());
    Fail(path_, step, error);
}

void AtomicFileWriter::Write(std::string_view bytes) {
    if (fd_ < 0) throw std::logic_error("AtomicFileWriter::Write after Commit");
    while (!bytes.empty()) {
        // A slice at most per call, so that a large piece too goes to the disk as it is copied.
        const ssize_t written = ::write(fd_, bytes.data(), std::min(bytes.size(), kSlice));
        if (written < 0) {
            if (errno == EINTR) continue;
            Abandon("write", errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        written_ += static_cast<std::size_t>(written);
        if (written_ - queued_ >= kSlice) {
            ::sync_file_range(fd_, static_cast<off_t>(queued_), static_cast<off_t>(written_ - queued_),
                              SYNC_FILE_RANGE_WRITE);
            queued_ = written_;
        }
    }
}

void AtomicFileWriter::Commit() {
    if (fd_ < 0) throw std::logic_error("AtomicFileWriter::Commit twice");
    if (::fchmod(fd_, ModeFor(path_)) != 0) Abandon("set the permissions of", errno);
    if (::fsync(fd_) != 0) Abandon("flush", errno);
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) Abandon("flush", errno);
    ReplacedFile replaced(path_);
    if (::rename(temp_.c_str(), path_.c_str()) != 0) Abandon("replace", errno);
    SyncFolder(path_);
    replaced.ReleaseInBackground();
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    AtomicFileWriter file(path);
    file.Write(bytes);
    file.Commit();
}

void RemoveStaleTemporaryFiles(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::string prefix = path.filename().string() + std::string(kTemporarySuffix);
    std::error_code ec;
    std::filesystem::directory_iterator entries(folder, ec);
    if (ec) return;  // no folder yet: nothing left behind
    int removed = 0;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        const bool temporary = name.size() == prefix.size() + kTemporaryRandomLength && name.rfind(prefix, 0) == 0;
        std::error_code kind;
        if (!temporary || !entry.is_regular_file(kind)) continue;
        if (std::filesystem::remove(entry.path(), kind)) {
            ++removed;
        } else {
            log::Warning("the stale temporary file {0} could not be removed: {1}", entry.path().string(), kind.message());
        }
    }
    if (removed > 0) log::Info("Removed {0} temporary file(s) that an interrupted save of {1} left behind", removed, path.string());
}

}  // namespace engine
