#pragma once
// A folder of the fuzz target's own, made at the first call and removed when the process ends:
// in memory (/dev/shm) where there is one, since every input makes and removes files, else in
// the temporary folder.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

inline const std::filesystem::path& Sandbox() {
    struct Folder {
        std::filesystem::path path;
        Folder() {
            const bool memory = ::access("/dev/shm", W_OK) == 0;
            const std::filesystem::path base = memory ? "/dev/shm" : std::filesystem::temp_directory_path();
            std::string pattern = (base / "dalbo-fuzz-XXXXXX").string();
            if (!::mkdtemp(pattern.data())) std::abort();
            path = pattern;
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

// Empties `folder` (made if missing).
inline void Fresh(const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
}

}  // namespace fuzz
