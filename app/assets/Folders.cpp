#include "assets/Folders.h"

#include "engine/core/Log.h"

#include <filesystem>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives the owner write access to `folder` and to everything below it, so that nothing in it
// resists deletion. Links are neither followed nor changed: what they point to is not ours.
void MakeWritable(const fs::path& folder) {
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_symlink()) continue;
        if (entry.is_directory()) MakeWritable(entry.path());
        else fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    }
}

}  // namespace

namespace Folders {

void CopyFolderRecursive(const std::string& source, const std::string& target) {
    CopyFolderRecursive(source, target, [](std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); });
}

void CopyFolderRecursive(const std::string& source, const std::string& target, const CopyWait& wait) {
    fs::create_directories(target);
    std::vector<fs::directory_entry> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
        if (entry.is_directory()) {
            folders.push_back(entry);
            continue;
        }
        if (!entry.is_regular_file()) continue;
        wait(kCopyWait);
        fs::copy_file(entry.path(), fs::path(target) / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
    for (const fs::directory_entry& folder : folders) {
        // A link could lead back up the tree and make the copy endless.
        if (folder.is_symlink()) {
            engine::log::Warning("CopyFolderRecursive: not following the folder link {0}", folder.path().string());
            continue;
        }
        wait(kCopyWait);
        CopyFolderRecursive(folder.path().string(), (fs::path(target) / folder.path().filename()).string(), wait);
    }
}

void DeleteFolderRecursive(const std::string& baseDir) {
    if (fs::is_symlink(baseDir)) {
        fs::remove(baseDir);
        return;
    }
    MakeWritable(baseDir);
    fs::remove_all(baseDir);
}

}  // namespace Folders
