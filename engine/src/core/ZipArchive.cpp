/*
 * Opens a zip from a file or from memory through libzip and reads its entries by index. Beside
 * libzip's handle it keeps a Source with a descriptor or the bytes, so ReadAt can fetch raw
 * archive bytes without going through libzip. Between opening and destruction, calls into libzip
 * run under mutex_. EntriesLieApart parses the directory a second time through ReadAt and compares
 * the result with libzip's view before it looks for overlaps. An Entry locks its archive's mutex
 * to read and to close, so the archive must outlive it.
 */
#include "engine/core/ZipArchive.h"

#include "ZipSpans.h"

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// The text is copied before zip_error_fini, which may free the string that zip_error_strerror
// returned.
std::string ErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string SystemError(int code) {
    return code == ENOENT || code == ENOTDIR ? "the file does not exist" : std::strerror(code);
}

}  // namespace

// What the archive is read from beside libzip, which keeps its own handle.
struct ZipArchive::Source {
    // Stays -1 for an archive in memory; ReadAt picks its branch by this.
    int fd = -1;
    std::vector<std::uint8_t> bytes;  // an archive from memory; libzip reads them in place
    std::uint64_t size = 0;
    ~Source() {
        if (fd >= 0) ::close(fd);
    }
};

ZipArchive::ZipArchive(zip* archive, std::unique_ptr<Source> source, std::filesystem::path path)
    : archive_(archive), source_(std::move(source)), path_(std::move(path)) {}

// Discarding closes the archive without writing anything back. It runs before source_ is
// destroyed, so the bytes libzip reads in place still exist.
ZipArchive::~ZipArchive() { zip_discard(archive_); }

std::shared_ptr<ZipArchive> ZipArchive::OpenFile(const std::filesystem::path& file, ZipOpenError& error) {
    error = {};
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error.reason = SystemError(errno);
        return nullptr;
    }
    auto source = std::make_unique<Source>();
    struct stat status {};
    // Opening a directory read-only succeeds, so the kind of file has to be tested here.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        error.reason = "it is not a regular file";
        ::close(fd);
        return nullptr;
    }
    source->size = static_cast<std::uint64_t>(status.st_size);
    // libzip closes the descriptor it is given, so the Source holds a duplicate. Both share one
    // file position, which is why ReadAt uses pread: it leaves that position alone.
    source->fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (source->fd < 0) {
        error.reason = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    // Entries are mostly read front to back: let the kernel read ahead generously.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    int code = 0;
    zip_t* archive = zip_fdopen(fd, ZIP_CHECKCONS, &code);  // on success libzip owns the descriptor
    if (!archive) {
        ::close(fd);
        // The true marks an archive that libzip rejected; the failed system calls above set only
        // the reason.
        error = {true, ErrorText(code)};
        return nullptr;
    }
    return std::shared_ptr<ZipArchive>(new ZipArchive(archive, std::move(source), file));
}

std::shared_ptr<ZipArchive> ZipArchive::OpenMemory(std::vector<std::uint8_t> bytes, ZipOpenError& error) {
    error = {};
    auto source = std::make_unique<Source>();
    source->bytes = std::move(bytes);
    source->size = source->bytes.size();
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The 0 tells libzip not to free the buffer, which the Source owns. Moving the unique_ptr
    // later leaves the vector's storage in place, so libzip's pointer stays valid.
    zip_source_t* zipSource = zip_source_buffer_create(source->bytes.data(), source->bytes.size(), 0, &zipError);
    zip_t* archive = zipSource ? zip_open_from_source(zipSource, ZIP_RDONLY | ZIP_CHECKCONS, &zipError) : nullptr;
    if (!archive) {
        error = {true, zip_error_strerror(&zipError)};
        // libzip takes the source over only when the open succeeds, so after a failure it must be
        // freed here.
        if (zipSource) zip_source_free(zipSource);
    }
    zip_error_fini(&zipError);
    if (!archive) return nullptr;
    return std::shared_ptr<ZipArchive>(new ZipArchive(archive, std::move(source), {}));
}

std::uint64_t ZipArchive::EntryCount() const {
    std::lock_guard lock(mutex_);
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    return count < 0 ? 0 : static_cast<std::uint64_t>(count);
}

std::optional<std::uint64_t> ZipArchive::Locate(std::string_view name) const {
    std::lock_guard lock(mutex_);
    // Matches the name's stored bytes without converting them. The temporary string supplies the
    // terminating NUL that a string_view need not have.
    const zip_int64_t index = zip_name_locate(archive_, std::string(name).c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) return std::nullopt;
    return static_cast<std::uint64_t>(index);
}

bool ZipArchive::Stat(std::uint64_t index, ZipEntryInfo& info, std::string& reason) const {
    std::lock_guard lock(mutex_);
    zip_stat_t stat;
    zip_stat_init(&stat);
    constexpr zip_uint64_t kNeeded = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE;
    // libzip lists in valid the fields it has filled, so a return of 0 alone does not prove that
    // the name and sizes are there.
    if (zip_stat_index(archive_, index, 0, &stat) != 0 || (stat.valid & kNeeded) != kNeeded) {
        reason = zip_strerror(archive_);
        return false;
    }
    // stat.name may have been converted to UTF-8, while this is the name as stored, the form that
    // EntriesLieApart compares.
    const char* raw = zip_get_name(archive_, index, ZIP_FL_ENC_RAW);
    info = {};
    info.index = index;
    info.name = stat.name;
    info.rawName = raw ? raw : "";
    info.size = stat.size;
    info.compressedSize = stat.comp_size;
    // Only a method, CRC and encryption that the directory states make an entry readable raw.
    constexpr zip_uint64_t kRawNeeded = ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    if ((stat.valid & kRawNeeded) == kRawNeeded) {
        info.crc = stat.crc;
        info.encrypted = stat.encryption_method != ZIP_EM_NONE;
        // Any other compression method leaves info.method at its default.
        if (stat.comp_method == ZIP_CM_STORE) info.method = ZipEntryInfo::Method::Stored;
        if (stat.comp_method == ZIP_CM_DEFLATE) info.method = ZipEntryInfo::Method::Deflated;
    }
    return true;
}

ZipArchive::Entry ZipArchive::Open(std::uint64_t index, bool raw, std::string& reason) const {
    std::lock_guard lock(mutex_);
    // With raw set, reads give the compressed bytes as stored; otherwise libzip decompresses them.
    zip_file_t* file = zip_fopen_index(archive_, index, raw ? ZIP_FL_COMPRESSED : 0);
    if (!file) reason = zip_strerror(archive_);
    return Entry(file ? this : nullptr, file);
}

bool ZipArchive::ReadAt(std::uint64_t offset, std::size_t count, std::string& out) const {
    // Written as a subtraction because offset + count could overflow. With size 100 and offset 90,
    // a count of up to 10 passes.
    if (offset > source_->size || count > source_->size - offset) return false;
    out.resize(count);
    if (source_->fd < 0) {
        std::memcpy(out.data(), source_->bytes.data() + offset, count);
        return true;
    }
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(source_->fd, out.data() + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        // A short read just continues the loop; 0 means the file now ends before the size noted at
        // opening.
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool ZipArchive::EntriesLieApart(std::string& entry, std::string& reason) const {
    const ZipByteReader read = [this](std::uint64_t offset, std::size_t count, std::string& out) {
        return ReadAt(offset, count, out);
    };
    const std::optional<std::vector<ZipSpan>> spans = ReadZipSpans(source_->size, read, reason);
    if (!spans) return false;
    // The spans must describe the entries libzip reads, not another directory in the file.
    bool same = spans->size() == EntryCount();
    for (std::uint64_t i = 0; same && i < spans->size(); ++i) {
        ZipEntryInfo info;
        const ZipSpan& span = (*spans)[i];
        // Both sides follow the order of the central directory, so span i and entry i must be the
        // same entry.
        same = Stat(i, info, reason) && span.rawName == info.rawName && span.size == info.size &&
               span.compressedSize == info.compressedSize;
    }
    if (!same) {
        reason = "its central directory is inconsistent";
        return false;
    }
    if (const std::optional<std::size_t> overlapping = FindOverlap(*spans)) {
        entry = (*spans)[*overlapping].rawName;
        reason = "entries share bytes";
        return false;
    }
    return true;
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

std::int64_t ZipArchive::Entry::Read(void* buffer, std::uint64_t size) {
    std::lock_guard lock(archive_->mutex_);
    return zip_fread(file_, buffer, size);
}

std::string ZipArchive::Entry::Error() const {
    std::lock_guard lock(archive_->mutex_);
    return zip_file_strerror(file_);
}

}  // namespace engine
