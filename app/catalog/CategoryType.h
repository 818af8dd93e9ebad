#pragma once
#include <optional>
#include <string_view>

namespace VxNetwork {

enum class CategoryType : int { None = 0, CALL = 1, SONG = 2, MAX_ = 3 };

// The member whose name is `name`, letter case significant ("None", "CALL", "SONG", "__MAX__");
// none for any other text.
std::optional<CategoryType> ParseCategoryType(std::string_view name);

}  // namespace VxNetwork
