#include "network/ZipExtractor.h"

#include "network/ZipEntryName.h"

#include <fmt/format.h>
#include <zip.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

using Outcome = ZipExtractor::Outcome;
using Result = ZipExtractor::Result;

// Large enough that a deflated entry inflates in few calls and a file is written in few
// system calls; small enough to keep the worker's memory flat.
constexpr std::size_t kBufferSize = 1 << 20;

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

Result Fail(Outcome outcome, std::string message, std::string entry = {}) {
    return {outcome, std::move(message), std::move(entry)};
}

Result Damaged(const std::filesystem::path& archive, const char* entry, const char* reason) {
    return Fail(Outcome::ArchiveError,
                fmt::format("The archive {0} is damaged ({1}); download it again.", archive.string(), reason), entry);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

Archive OpenArchive(const std::filesystem::path& path, Result& failure) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        failure = Fail(Outcome::FileError, fmt::format("Cannot open the archive {0}: {1}", path.string(), std::strerror(errno)));
        return nullptr;
    }
    // Entries are read front to back: let the kernel read ahead generously.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    int code = 0;
    zip_t* archive = zip_fdopen(fd, 0, &code);
    if (!archive) {
        ::close(fd);
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        failure = Damaged(path, "", zip_error_strerror(&error));
        zip_error_fini(&error);
    }
    return Archive(archive);
}

Result WriteFailed(const std::filesystem::path& file, const char* entry) {
    return Fail(Outcome::FileError, fmt::format("Cannot write the file {0}: {1}", file.string(), std::strerror(errno)), entry);
}

// Streams entry `index` into `fd`, the new file at `parts` of `target`.
Result CopyEntry(zip_t* archive, zip_uint64_t index, const std::filesystem::path& archivePath, const char* name,
                 int fd, const ExtractionTarget& target, std::span<const std::string> parts, char* buffer) {
    Entry entry(zip_fopen_index(archive, index, 0));
    if (!entry) return Damaged(archivePath, name, zip_strerror(archive));
    for (;;) {
        const zip_int64_t read = zip_fread(entry.get(), buffer, kBufferSize);
        if (read < 0) return Damaged(archivePath, name, zip_file_strerror(entry.get()));
        if (read == 0) break;
        if (!WriteAll(fd, buffer, static_cast<std::size_t>(read))) return WriteFailed(target.PathOf(parts), name);
    }
    return {};
}

}  // namespace

ZipExtractor::Result ZipExtractor::Extract(const std::filesystem::path& archivePath, const std::filesystem::path& folder,
                                           ExtractionTarget::ExistingFile existing, Listener& listener) {
    Result result;
    const Archive archive = OpenArchive(archivePath, result);
    if (!archive) return result;
    std::error_code error;
    ExtractionTarget target(folder, error);
    if (error) return Fail(Outcome::FileError, fmt::format("Cannot open the folder {0}: {1}", folder.string(), error.message()));

    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    listener.Opened(entries);
    const std::unique_ptr<char[]> buffer(new char[kBufferSize]);
    for (zip_int64_t i = 0; i < entries; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            return Damaged(archivePath, "", zip_strerror(archive.get()));
        const char* name = stat.name;
        const std::optional<ZipEntryName> resolved = ZipEntryName::Resolve(name);
        if (!resolved) return Fail(Outcome::FileError, kOutside, name);
        const std::vector<std::string>& parts = resolved->parts;

        if (resolved->isFolder) {
            if (stat.size != 0) return Fail(Outcome::FileError, kFolderWithData, name);
            if (const ExtractionTarget::Failure failure = target.MakeFolders(parts))
                return Fail(Outcome::FileError, failure.Message(), name);
            continue;
        }

        ExtractionTarget::Failure failure;
        const int fd = target.CreateFile(parts, existing, failure);
        if (fd < 0) return Fail(Outcome::FileError, failure.Message(), name);
        Result copied = CopyEntry(archive.get(), index, archivePath, name, fd, target, parts, buffer.get());
        if (::close(fd) != 0 && copied.outcome == Outcome::Done) copied = WriteFailed(target.PathOf(parts), name);
        if (copied.outcome != Outcome::Done) {
            target.RemoveFile(parts);
            return copied;
        }
        if (!listener.FileWritten()) return {Outcome::Stopped, {}, {}};
    }
    return {};
}
