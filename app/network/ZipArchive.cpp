/*
 * Opens a zip file through libzip and serves its entries to several threads. Two descriptors end
 * up on the same file: libzip reads through its own under mutex_, while EntriesLieApart reads the
 * bytes directly through fd_ and takes the lock only to compare its findings with libzip's. Open
 * hands out an Entry that points back to the archive, since reading and closing it need the same
 * lock. Callers check IsOpen() first, because the methods that query entries pass archive_
 * straight to libzip.
 */
#include "network/ZipArchive.h"

#include "network/ZipEntryName.h"
#include "network/ZipSpans.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

ZipResult ZipResult::Fail(ZipOutcome outcome, std::string message, std::string entry) {
    return {outcome, std::move(message), std::move(entry)};
}

ZipResult ZipResult::Damaged(const std::filesystem::path& archive, std::string entry, const std::string& reason) {
    return Fail(ZipOutcome::ArchiveError,
                fmt::format("The archive {0} is damaged ({1}); download it again.", archive.string(), reason),
                std::move(entry));
}

ZipArchive::ZipArchive(const std::filesystem::path& path, ZipResult& failure) : path_(path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        failure = ZipResult::Fail(ZipOutcome::FileError,
                                  fmt::format("Cannot open the archive {0}: {1}", path.string(), std::strerror(errno)));
        return;
    }
    // Entries are read front to back: let the kernel read ahead generously.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    // Duplicated before zip_fdopen, because fd may no longer be used once libzip has taken it. A
    // failure here is dealt with after the archive is opened.
    fd_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    int code = 0;
    archive_.reset(zip_fdopen(fd, 0, &code));  // on success libzip owns the descriptor
    if (archive_ && fd_ >= 0) return;
    // libzip opened the file but the duplicate failed: dropping the archive makes IsOpen() false,
    // as after any other failure.
    if (archive_) {
        archive_.reset();
        failure = ZipResult::Fail(ZipOutcome::FileError,
                                  fmt::format("Cannot open the archive {0}: {1}", path.string(), std::strerror(errno)));
        return;
    }
    ::close(fd);
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    failure = ZipResult::Damaged(path, "", zip_error_strerror(&error));
    zip_error_fini(&error);
}

// Closes the duplicate, also after a failed open; archive_ discards libzip's side by itself.
ZipArchive::~ZipArchive() {
    if (fd_ >= 0) ::close(fd_);
}

zip_int64_t ZipArchive::EntryCount() const {
    std::lock_guard lock(mutex_);
    return zip_get_num_entries(archive_.get(), 0);
}

bool ZipArchive::Stat(zip_uint64_t index, zip_stat_t& stat, std::string& reason) const {
    std::lock_guard lock(mutex_);
    if (zip_stat_index(archive_.get(), index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_NAME)) return true;
    reason = zip_strerror(archive_.get());
    return false;
}

std::string ZipArchive::RawName(zip_uint64_t index) const {
    std::lock_guard lock(mutex_);
    const char* name = zip_get_name(archive_.get(), index, ZIP_FL_ENC_RAW);
    return name ? name : "";
}

// The Entry keeps a pointer to this archive and locks its mutex_ when it is read and destroyed, so
// it must not outlive the archive.
ZipArchive::Entry ZipArchive::Open(zip_uint64_t index, bool raw, std::string& reason) const {
    std::lock_guard lock(mutex_);
    zip_file_t* file = zip_fopen_index(archive_.get(), index, raw ? ZIP_FL_COMPRESSED : 0);
    if (!file) reason = zip_strerror(archive_.get());
    return Entry(file ? this : nullptr, file);
}

// The moved-from entry loses its file, so its destructor returns early and the file is closed
// once.
ZipArchive::Entry::Entry(Entry&& other) noexcept : archive_(other.archive_), file_(other.file_) {
    other.file_ = nullptr;
}

ZipArchive::Entry::~Entry() {
    if (!file_) return;
    std::lock_guard lock(archive_->mutex_);
    zip_fclose(file_);
}

// The lock is held for one read at a time, so threads reading different entries take turns between
// buffers.
zip_int64_t ZipArchive::Entry::Read(void* buffer, zip_uint64_t size) {
    std::lock_guard lock(archive_->mutex_);
    return zip_fread(file_, buffer, size);
}

std::string ZipArchive::Entry::Error() const {
    std::lock_guard lock(archive_->mutex_);
    return zip_file_strerror(file_);
}

bool ZipArchive::EntriesLieApart(std::string& entry, std::string& reason) const {
    struct stat file {};
    if (::fstat(fd_, &file) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    const ZipByteReader read = [this](std::uint64_t offset, std::size_t count, std::string& out) {
        out.resize(count);
        std::size_t done = 0;
        // pread may return fewer bytes than asked, so the loop goes on from done; an interrupted
        // call is repeated, and reaching the end of the file early is a failure. pread also leaves
        // alone the file offset, which duplicated descriptors share, so libzip's own reading is
        // not disturbed.
        while (done < count) {
            const ssize_t got = ::pread(fd_, out.data() + done, count - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            done += static_cast<std::size_t>(got);
        }
        return true;
    };
    const std::optional<std::vector<ZipSpan>> spans =
        ReadZipSpans(static_cast<std::uint64_t>(file.st_size), read, reason);
    if (!spans) return false;
    // The spans must describe the entries libzip reads, not another directory in the file.
    {
        std::lock_guard lock(mutex_);
        // Counts are compared first, so index i is valid on both sides; the first difference ends
        // the loop.
        bool same = spans->size() == static_cast<std::uint64_t>(zip_get_num_entries(archive_.get(), 0));
        for (zip_uint64_t i = 0; same && i < spans->size(); ++i) {
            zip_stat_t stat;
            const char* name = zip_get_name(archive_.get(), i, ZIP_FL_ENC_RAW);
            same = zip_stat_index(archive_.get(), i, 0, &stat) == 0 && name && (*spans)[i].rawName == name &&
                   (*spans)[i].size == stat.size && (*spans)[i].compressedSize == stat.comp_size;
        }
        if (!same) {
            reason = "its central directory is inconsistent";
            return false;
        }
    }
    std::size_t other = 0;
    if (const std::optional<std::size_t> overlapping = FindOverlap(*spans, other)) {
        entry = (*spans)[*overlapping].rawName;
        reason = fmt::format("the entries \"{0}\" and \"{1}\" share bytes", ZipEntryName::Printable((*spans)[other].rawName),
                             ZipEntryName::Printable(entry));
        return false;
    }
    return true;
}
