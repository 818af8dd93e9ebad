#pragma once
// Copying and deleting whole folders of content on the device. Both run on the caller's
// thread; the copy blocks it.
#include <chrono>
#include <functional>
#include <string>

namespace Folders {

// Pauses the copy before each file and each folder.
using CopyWait = std::function<void(std::chrono::milliseconds)>;
inline constexpr std::chrono::milliseconds kCopyWait{50};

// Copies the folder `source` into `target` (created; files overwritten), waiting kCopyWait on
// this thread before each file and each subfolder. A subfolder that is a symbolic link is not
// followed (logged). File-system errors are thrown.
void CopyFolderRecursive(const std::string& source, const std::string& target);
// The same, waiting with `wait` (tests).
void CopyFolderRecursive(const std::string& source, const std::string& target, const CopyWait& wait);
// Deletes `baseDir` with everything in it, read-only files and folders included; symbolic
// links are removed, never followed. File-system errors are thrown.
void DeleteFolderRecursive(const std::string& baseDir);

}  // namespace Folders
