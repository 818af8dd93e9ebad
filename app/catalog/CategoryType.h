#pragma once

namespace VxNetwork {

enum class CategoryType : int { None = 0, CALL = 1, SONG = 2, MAX_ = 3 };

}  // namespace VxNetwork
