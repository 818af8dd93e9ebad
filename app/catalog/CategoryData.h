#pragma once
// A category as the application keeps it across runs ("save/categoryData" holds a list), and
// how a server category is taken into it.
#include "catalog/CategoryType.h"

#include <string>
#include <string_view>
#include <vector>

namespace VxNetwork {

struct Category;
}  // namespace VxNetwork

class ThumbnailCacheSnapshot;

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

    // A category seen for the first time: takes the server's values; the thumbnail is needed.
    // Throws std::invalid_argument when the server's type names no CategoryType member.
    void Copy(const Category& category);
    // A kept category: takes the server's values; the thumbnail is needed unless the image
    // address is empty or its cached file exists. Throws like Copy.
    void Modify(const Category& category);
    // The same, looking the thumbnail up in a merge's snapshot of the cache.
    void Modify(const Category& category, ThumbnailCacheSnapshot& cache);
    // Whether _contents holds the id (exact text).
    bool Contains(std::string_view characterId) const;

    bool operator==(const CategoryData&) const = default;
};

}  // namespace VxNetwork
