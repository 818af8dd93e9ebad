#pragma once
// A random identifier of lower-case hex digits kept in a file of the data directory, made once
// per installation.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The id in `file` when it holds one of `length` digits; else a new random one, written there
// (readable by its owner only). `what` names the id in the log lines ("registration token").
// A damaged file is replaced (with a warning); a file that cannot be written is logged as an
// error and the new id serves this run only.
std::string KeptRandomId(const std::filesystem::path& file, std::size_t length, std::string_view what);

}  // namespace engine
