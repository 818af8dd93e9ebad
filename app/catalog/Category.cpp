/*
 * Answers questions about one category by reading the shared record on each call, so a change to
 * the record shows at once. Without a record the getters fall back to empty values and the
 * thumbnail counts as needed.
 */
#include "catalog/Category.h"

#include "catalog/CatalogPaths.h"

namespace {
// The getters return references, so the empty answer must be an object that outlives the call.
const std::string kNone;
}

const std::string& Category::Id() const { return _categoryData ? _categoryData->_id : kNone; }

const std::string& Category::Name() const { return _categoryData ? _categoryData->_name : kNone; }

VxNetwork::CategoryType Category::Type() const {
    return _categoryData ? _categoryData->_type : VxNetwork::CategoryType::None;
}

std::string Category::ThumbFilePath() const {
    if (!_categoryData) return {};
    return CatalogPaths::ThumbnailCachePath(_categoryData->_colorImage).value_or(std::string());
}

const std::string& Category::ThumbFileSubUrl() const { return _categoryData ? _categoryData->_colorImage : kNone; }

bool Category::NeedDownloadThumbnail() const { return !_categoryData || _categoryData->_needDownload; }

bool Category::Contains(std::string_view characterId) const {
    return _categoryData && _categoryData->Contains(characterId);
}
