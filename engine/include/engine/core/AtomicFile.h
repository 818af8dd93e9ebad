#pragma once
// Whole-file replacement that a crash cannot tear: the bytes go to a temporary file in the
// same folder, are flushed to disk, then renamed over the target. Missing folders are made.
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace engine {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws FileError (naming the path and the system's reason) when any step fails; the old
// file is then left as it was.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace engine
