#pragma once
// A category as the application keeps it across runs ("save/categoryData" holds a list).
#include "catalog/CategoryType.h"

#include <string>
#include <vector>

namespace VxNetwork {

struct CategoryData {
    std::string _id;
    std::string _name;
    CategoryType _type = CategoryType::None;
    std::string _test;
    std::string _colorImage;
    std::string _downImage;
    std::vector<std::string> _contents;
    bool _needDownload = false;

    bool operator==(const CategoryData&) const = default;
};

}  // namespace VxNetwork
