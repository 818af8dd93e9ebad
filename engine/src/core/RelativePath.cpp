/*
 * Checks a name by its characters first, then one step between slashes at a time, without touching
 * the file system.
 */
#include "RelativePath.h"

namespace engine {

bool IsPlainRelativePath(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos || name.find(':') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = name.find('/', start);
        std::string_view step = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // A trailing slash fails too: "a/" leaves an empty step after "a".
        if (step.empty() || step == "." || step == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace engine
