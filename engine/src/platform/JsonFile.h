#pragma once
// The small JSON files the device services keep in the data directory: read at start, replaced
// whole on save. Private to the engine.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string_view>

namespace engine::detail {

// Reads `file` and hands the document to `apply`, which throws (any std::exception) when the
// content is not what it expects. A missing file is not an error: `apply` is not called and
// the answer is false. A file that cannot be read or parsed, or that `apply` rejects, is logged
// with its name, moved aside to "<name>.corrupt" (so it can be inspected), and answered false.
bool LoadJsonFile(const std::filesystem::path& file, std::string_view what,
                  const std::function<void(const nlohmann::json&)>& apply);

// Writes the document atomically. Text that is not valid UTF-8 is written with replacement
// characters instead of failing the whole file. Throws FileError.
void SaveJsonFile(const std::filesystem::path& file, const nlohmann::json& document);

}  // namespace engine::detail
