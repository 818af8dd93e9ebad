/*
 * Takes a server category into the kept record. Copy and both forms of Modify share Take for the
 * values and differ only in how they then decide whether the thumbnail must be fetched. That
 * decision comes after Take because it reads the new image address.
 */
#include "catalog/CategoryData.h"

#include "catalog/CatalogPaths.h"
#include "catalog/ThumbnailCacheSnapshot.h"
#include "network/models/ContentsInfo.h"

#include <algorithm>
#include <stdexcept>

namespace VxNetwork {
namespace {

CategoryType ParseType(const Category& category) {
    if (const std::optional<CategoryType> type = ParseCategoryType(category.type)) return *type;
    throw std::invalid_argument("The category \"" + category.id + "\" has the type \"" + category.type +
                                "\", which is neither CALL nor SONG; the catalogue answer is not taken. "
                                "Correct the category's type on the content server.");
}

void Take(CategoryData& data, const Category& category) {
    // Parsed before the first assignment: an unknown type throws here and leaves the kept record
    // as it was.
    const CategoryType type = ParseType(category);
    data._id = category.id;
    data._name = category.name;
    data._type = type;
    data._test = category.test;
    data._colorImage = category.colorImage;
    data._downImage = category.downImage;
    data._contents = category.contents;
}

}  // namespace

void CategoryData::Copy(const Category& category) {
    Take(*this, category);
    // Set without looking at the disk, even if the address is empty or a cached file exists; a
    // later Modify settles it.
    _needDownload = true;
}

void CategoryData::Modify(const Category& category) {
    Take(*this, category);
    _needDownload = CatalogPaths::NeedsThumbnail(_colorImage);
}

void CategoryData::Modify(const Category& category, ThumbnailCacheSnapshot& cache) {
    Take(*this, category);
    _needDownload = cache.NeedsThumbnail(_colorImage);
}

bool CategoryData::Contains(std::string_view characterId) const {
    return std::find(_contents.begin(), _contents.end(), characterId) != _contents.end();
}

}  // namespace VxNetwork
