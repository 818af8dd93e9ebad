// The content server's request targets: the API routes and the static files below "files/",
// which must never name anything outside that folder.
#include "ContentRoutes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view target(reinterpret_cast<const char*>(data), size);
    const std::string_view path = contentserver::PathOfTarget(target);
    contentserver::ApiFileOf(path);
    if (const auto file = contentserver::StaticFileOf(path)) {
        if (file->is_absolute() || file->empty()) __builtin_trap();
        for (const auto& part : *file)
            if (part == ".." || part == "." || part.empty()) __builtin_trap();
        contentserver::ContentTypeOf(*file);
    }
    return 0;
}
