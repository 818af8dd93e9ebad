#include "catalog/CharacterData.h"

#include "catalog/CatalogPaths.h"
#include "catalog/ThumbnailCacheSnapshot.h"
#include "network/models/ContentsInfo.h"

#include <algorithm>
#include <cctype>

namespace VxNetwork {
namespace {

void Take(CharacterData& data, const Content& content) {
    data._id = content.id;
    data._name = content.name;
    data._test = content.test;
    data._colorImage = content.colorImage;
    data._grayImage = content.grayImage;
    data._file = content.file;
}

}  // namespace

void CharacterData::Copy(const Content& content) {
    Take(*this, content);
    _fileVersion = content.fileVersion;
    _needDownload = true;
    _needDownloadContent = true;
}

void CharacterData::Modify(const Content& content) {
    Take(*this, content);
    _needDownloadContent = _fileVersion != content.fileVersion;
    _fileVersion = content.fileVersion;
    _needDownload = CatalogPaths::NeedsThumbnail(content.colorImage);
}

void CharacterData::Modify(const Content& content, ThumbnailCacheSnapshot& cache) {
    Take(*this, content);
    _needDownloadContent = _fileVersion != content.fileVersion;
    _fileVersion = content.fileVersion;
    _needDownload = cache.NeedsThumbnail(content.colorImage);
}

bool CharacterData::IsEqual(std::string_view id) const {
    return std::ranges::equal(_id, id, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace VxNetwork
