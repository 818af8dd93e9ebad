#include "network/ZipArchive.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

ZipResult ZipResult::Fail(ZipOutcome outcome, std::string message, std::string entry) {
    return {outcome, std::move(message), std::move(entry)};
}

ZipResult ZipResult::Damaged(const std::filesystem::path& archive, std::string entry, const char* reason) {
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
    int code = 0;
    archive_.reset(zip_fdopen(fd, 0, &code));
    if (archive_) return;
    ::close(fd);
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    failure = ZipResult::Damaged(path, "", zip_error_strerror(&error));
    zip_error_fini(&error);
}
