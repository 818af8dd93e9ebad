/*
 * Maps the server's type text to the enum by exact comparison, so "call" or an empty text gives no
 * member.
 */
#include "catalog/CategoryType.h"

namespace VxNetwork {

std::optional<CategoryType> ParseCategoryType(std::string_view name) {
    if (name == "None") return CategoryType::None;
    if (name == "CALL") return CategoryType::CALL;
    if (name == "SONG") return CategoryType::SONG;
    if (name == "__MAX__") return CategoryType::MAX_;
    return std::nullopt;
}

}  // namespace VxNetwork
