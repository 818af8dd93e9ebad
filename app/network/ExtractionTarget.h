#pragma once
// The folder an archive is unpacked into, reached through directory descriptors so that
// nothing inside it is followed: a symbolic link or a file where a folder is expected is an
// error, and a link at a file's place is removed and replaced, never written through. Folders
// are made as needed. The folder of the last file stays open, because archives list the
// files of one folder together.
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

class ExtractionTarget {
public:
    enum class ExistingFile { Refuse, Replace };

    // What could not be made, where and why; empty when all went well.
    struct Failure {
        std::error_code error;
        std::filesystem::path path;
        bool folder = false;  // else the file itself
        explicit operator bool() const { return static_cast<bool>(error); }
        // "Cannot create the folder PATH: REASON".
        std::string Message() const;
    };

    // Opens `root`, an existing folder (the root itself may be reached through a link).
    explicit ExtractionTarget(const std::filesystem::path& root, std::error_code& error);
    ~ExtractionTarget();
    ExtractionTarget(const ExtractionTarget&) = delete;
    ExtractionTarget& operator=(const ExtractionTarget&) = delete;

    // Makes each missing folder of the chain `folders` below the root.
    Failure MakeFolders(std::span<const std::string> folders);
    // A new, empty regular file at `parts` (folders, then the file name), open for writing;
    // the caller closes it. Missing folders are made. With Refuse an existing file (or link)
    // of that name fails with file_exists; with Replace it is removed first. An existing
    // folder of that name is an error either way. -1 on error.
    int CreateFile(std::span<const std::string> parts, ExistingFile existing, Failure& failure);
    // Removes a file made by CreateFile, e.g. when its data turned out damaged.
    void RemoveFile(std::span<const std::string> parts);

    // `parts` below the root as one path, for messages.
    std::filesystem::path PathOf(std::span<const std::string> parts) const;

private:
    // The descriptor of the folder chain `folders` (the root for none), made as needed; owned
    // by this object.
    int OpenFolders(std::span<const std::string> folders, Failure& failure);
    void ForgetOpenFolder();

    std::filesystem::path root_;
    int rootFd_ = -1;
    std::vector<std::string> openFolder_;  // the chain held open in openFolderFd_
    int openFolderFd_ = -1;
};
