#pragma once
// A whole file mapped read-only into memory, for reading large files without copying them.
// The application replaces its files by renaming new ones over them, never by truncating
// them in place, so a mapping stays valid while it is read.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

class MappedFile {
public:
    // Nothing when the file does not exist; throws FileError (naming the path and the
    // system's reason) when it exists but cannot be read.
    static std::optional<MappedFile> OpenIfExists(const std::filesystem::path& path);

    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

private:
    MappedFile(void* data, std::size_t size) : data_(data), size_(size) {}

    void* data_ = nullptr;  // null for an empty file
    std::size_t size_ = 0;
};

}  // namespace engine
