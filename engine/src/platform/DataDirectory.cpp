/*
 * Chooses the data directory and makes sure it can be used. An explicit path wins over the
 * environment; the result is normalized, created if needed and tested with a real file before it
 * is returned. Failures surface as DataDirectoryError.
 */
#include "engine/platform/DataDirectory.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

namespace engine {
namespace {

std::optional<std::filesystem::path> AbsoluteFolder(const EnvironmentLookup& environment, const char* name) {
    const std::optional<std::string> value = environment(name);
    if (!value || value->empty()) return std::nullopt;
    std::filesystem::path folder(*value);
    // A relative value is treated as unset, so the result does not depend on the working directory
    // and the next variable gets its turn.
    if (!folder.is_absolute()) return std::nullopt;
    return folder;
}

[[noreturn]] void Fail(const std::filesystem::path& folder, std::string_view what, std::string_view reason) {
    throw DataDirectoryError(fmt::format(
        "cannot {0} the data directory {1}: {2}. Make it writable or choose another data directory.",
        what, folder.string(), reason));
}

// Proves the folder takes new files: creates a temporary file there and removes it again.
void CheckWritable(const std::filesystem::path& folder) {
    // mkstemp() replaces the six X's in place, so the name must be a modifiable string; afterwards
    // it holds the path to remove.
    std::string probe = (folder / ".write-check-XXXXXX").string();
    const int fd = mkstemp(probe.data());
    if (fd < 0) Fail(folder, "write to", std::strerror(errno));
    ::close(fd);
    ::unlink(probe.c_str());
}

}  // namespace

std::filesystem::path DefaultDataDirectory(const EnvironmentLookup& environment) {
    if (auto dataHome = AbsoluteFolder(environment, "XDG_DATA_HOME")) return *dataHome / kDataDirectoryName;
    if (auto home = AbsoluteFolder(environment, "HOME")) return *home / ".local" / "share" / kDataDirectoryName;
    throw DataDirectoryError(
        "cannot find a data directory: neither XDG_DATA_HOME nor HOME is set to an absolute path. "
        "Set HOME or choose a data directory explicitly.");
}

std::filesystem::path PrepareDataDirectory(const std::filesystem::path& explicitPath,
                                           const EnvironmentLookup& environment) {
    std::filesystem::path folder =
        explicitPath.empty() ? DefaultDataDirectory(environment) : std::filesystem::absolute(explicitPath);
    folder = folder.lexically_normal();
    // The root "/" also has an empty filename but no relative part, so it stays as it is.
    if (folder.filename().empty() && folder.has_relative_path()) folder = folder.parent_path();  // "a/b/" -> "a/b"
    std::error_code ec;
    // An existing directory is no error here; whether it accepts files is left to CheckWritable().
    std::filesystem::create_directories(folder, ec);
    if (ec) Fail(folder, "create", ec.message());
    CheckWritable(folder);
    return folder;
}

}  // namespace engine
