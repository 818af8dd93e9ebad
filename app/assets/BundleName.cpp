/*
 * Tests each step between slashes as a whole, so "a/../b" fails while "a..b" passes.
 */
#include "assets/BundleName.h"

namespace KrAssetBundle {

bool IsSafeBundleName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    // The length 3 keeps the NUL in the set; a plain literal would end before it.
    if (name.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace KrAssetBundle
