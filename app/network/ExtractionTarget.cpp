/*
 * Creates and removes files below one root by walking the folder chain one name at a time, each
 * opened relative to the descriptor before it. OpenFolders does the walk, and making folders,
 * creating files and removing them all go through it. It keeps the last chain open in the object
 * without a lock, so calls on one object must not overlap.
 */
#include "network/ExtractionTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// O_EXCL makes the open fail if the name is taken at all, even by a dangling link, so a descriptor
// obtained with these flags is for a new file.
constexpr int kNewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

std::error_code LastError() { return {errno, std::system_category()}; }

// Why `name` in `folder` cannot be opened as a folder: a link in the way reads as ELOOP.
std::error_code FolderError(int folder, const char* name) {
    // Saved first, because fstatat below may overwrite errno.
    const std::error_code error = LastError();
    struct stat status;
    if ((error.value() == ENOTDIR || error.value() == ELOOP) && ::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0)
        return {S_ISLNK(status.st_mode) ? ELOOP : ENOTDIR, std::system_category()};
    return error;
}

}  // namespace

ExtractionTarget::ExtractionTarget(const std::filesystem::path& root, std::error_code& error) : root_(root) {
    rootFd_ = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    error = rootFd_ < 0 ? LastError() : std::error_code();
}

ExtractionTarget::~ExtractionTarget() {
    ForgetOpenFolder();
    if (rootFd_ >= 0) ::close(rootFd_);
}

void ExtractionTarget::ForgetOpenFolder() {
    if (openFolderFd_ >= 0) ::close(openFolderFd_);
    openFolderFd_ = -1;
    openFolder_.clear();
}

std::string ExtractionTarget::Failure::Message() const {
    std::string reason;
    switch (error.value()) {
    case ELOOP: reason = "a symbolic link is in the way, and unpacking does not follow links"; break;
    case ENOTDIR: reason = "a file is in the way"; break;
    case EISDIR: reason = "a folder is in the way"; break;
    case EEXIST: reason = "the file already exists"; break;
    default: reason = error.message();
    }
    return "Cannot create the " + std::string(folder ? "folder " : "file ") + path.string() + ": " + reason;
}

// For the chain a/b/c the descriptors of a and b are closed on the way and only c stays open in
// openFolderFd_; asking for a/b/c again returns it without a system call. The caller must not
// close the result.
int ExtractionTarget::OpenFolders(std::span<const std::string> folders, Failure& failure) {
    if (folders.empty()) return rootFd_;
    if (openFolderFd_ >= 0 && std::ranges::equal(folders, openFolder_)) return openFolderFd_;
    ForgetOpenFolder();

    int fd = rootFd_;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const char* name = folders[i].c_str();
        int next = ::openat(fd, name, kFolderFlags);
        if (next < 0 && errno == ENOENT) {
            // Another writer may make it meanwhile; EEXIST is as good as success.
            if (::mkdirat(fd, name, 0755) == 0 || errno == EEXIST) next = ::openat(fd, name, kFolderFlags);
        }
        // Recorded before the close below, which may change errno. The path ends at the folder
        // that failed: root/a/b when b of a/b/c cannot be opened.
        if (next < 0) failure = {FolderError(fd, name), PathOf(folders.first(i + 1)), true};
        if (fd != rootFd_) ::close(fd);
        if (next < 0) return -1;
        fd = next;
    }
    openFolderFd_ = fd;
    openFolder_.assign(folders.begin(), folders.end());
    return fd;
}

ExtractionTarget::Failure ExtractionTarget::MakeFolders(std::span<const std::string> folders) {
    Failure failure;
    OpenFolders(folders, failure);
    return failure;
}

// parts must hold at least the file name, since the last element is split off; with that alone the
// file goes straight into the root.
int ExtractionTarget::CreateFile(std::span<const std::string> parts, ExistingFile existing, Failure& failure) {
    const int folder = OpenFolders(parts.first(parts.size() - 1), failure);
    if (folder < 0) return -1;
    const char* name = parts.back().c_str();
    // Removing first, rather than truncating in place, also cuts a hard link to a file
    // elsewhere instead of writing through it.
    const bool removed = existing == ExistingFile::Refuse || ::unlinkat(folder, name, 0) == 0 || errno == ENOENT;
    const int fd = removed ? ::openat(folder, name, kNewFileFlags, 0644) : -1;
    // errno comes from unlinkat when the removal failed, else from openat, so with Replace a
    // folder at the file's place is reported as EISDIR.
    if (fd < 0) failure = {LastError(), PathOf(parts), false};
    return fd;
}

void ExtractionTarget::RemoveFile(std::span<const std::string> parts) {
    Failure ignored;
    const int folder = OpenFolders(parts.first(parts.size() - 1), ignored);
    if (folder >= 0) ::unlinkat(folder, parts.back().c_str(), 0);
}

std::filesystem::path ExtractionTarget::PathOf(std::span<const std::string> parts) const {
    std::filesystem::path path = root_;
    for (const std::string& part : parts) path /= part;
    return path;
}
