/*
 * Maps a regular file read-only into memory and unmaps it when the owning object goes.
 * OpenIfExists closes the descriptor whatever the outcome, since a mapping outlives it, and throws
 * FileError for failures other than a missing file. An object owns at most one mapping, and a null
 * data_ means it has none. Moves clear the source, so that a mapping is released only once.
 */
#include "engine/core/MappedFile.h"

#include "engine/core/AtomicFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, std::string_view step, int error) {
    throw FileError(fmt::format("cannot {0} {1}: {2}", step, path.string(), std::strerror(error)));
}

}  // namespace

std::optional<MappedFile> MappedFile::OpenIfExists(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        Fail(path, "open", errno);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // Saved first, as close may overwrite errno.
        const int error = errno;
        ::close(fd);
        Fail(path, "inspect", error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        Fail(path, "read", S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size == 0) {
        ::close(fd);
        // mmap refuses a length of zero, so an empty file becomes an object without a mapping.
        return MappedFile(nullptr, 0);
    }
    // Populated at once: one call instead of a page fault for every page read.
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    const int error = errno;
    ::close(fd);
    if (data == MAP_FAILED) Fail(path, "map", error);
    return MappedFile(data, size);
}

MappedFile::MappedFile(MappedFile&& other) noexcept : data_(other.data_), size_(other.size_) {
    other.data_ = nullptr;
    other.size_ = 0;
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        // The mapping held so far would leak if its address were just overwritten.
        if (data_) ::munmap(data_, size_);
        data_ = other.data_;
        size_ = other.size_;
        other.data_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

MappedFile::~MappedFile() {
    if (data_) ::munmap(data_, size_);
}

}  // namespace engine
