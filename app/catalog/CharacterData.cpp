/*
 * Takes a server content into the kept record and decides what has to be fetched again. Copy and
 * both forms of Modify share Take for the plain fields. Copy then marks package and thumbnail as
 * needed outright, while Modify goes through TakeKept, which compares versions and receives the
 * thumbnail answer from its caller.
 */
#include "catalog/CharacterData.h"

#include "catalog/CatalogPaths.h"
#include "catalog/ThumbnailCacheSnapshot.h"
#include "network/models/ContentsInfo.h"

#include "engine/core/Text.h"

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

// A kept record takes the server's values; a changed package version means it is outdated.
void TakeKept(CharacterData& data, const Content& content, bool needThumbnail) {
    Take(data, content);
    // Must come before the next line, which overwrites the kept version: kept 3 against server 4
    // gives true.
    data._needDownloadContent = data._fileVersion != content.fileVersion;
    data._fileVersion = content.fileVersion;
    data._needDownload = needThumbnail;
}

}  // namespace

void CharacterData::Copy(const Content& content) {
    Take(*this, content);
    _fileVersion = content.fileVersion;
    _needDownload = true;
    _needDownloadContent = true;
}

void CharacterData::Modify(const Content& content) { TakeKept(*this, content, CatalogPaths::NeedsThumbnail(content.colorImage)); }

void CharacterData::Modify(const Content& content, ThumbnailCacheSnapshot& cache) {
    TakeKept(*this, content, cache.NeedsThumbnail(content.colorImage));
}

bool CharacterData::IsEqual(std::string_view id) const { return engine::text::EqualsIgnoringCase(_id, id); }

}  // namespace VxNetwork
