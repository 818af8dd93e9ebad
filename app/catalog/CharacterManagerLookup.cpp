// The catalogue's lookups for the screens and the boot.
#include "catalog/CharacterManager.h"

#include "catalog/CatalogPaths.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace {

// Adds the address of an image still to fetch; one without a cache path is never fetched.
void AddThumbnail(std::vector<std::string>& urls, bool needed, const std::string& url) {
    // An image that is not needed or has no address is skipped without a log line, since neither
    // case is a content mistake.
    if (!needed || url.empty()) return;
    // ThumbnailCacheSnapshot::NeedsThumbnail answers true for an address without a cache path, so
    // a set flag alone does not prove that the image has a place to be stored.
    if (!CatalogPaths::ThumbnailCachePath(url)) {
        engine::log::Error(
            "The image address \"{0}\" does not name a file inside the cache folder; it is not downloaded. "
            "Correct the address on the content server.",
            url);
        return;
    }
    urls.push_back(url);
}

}  // namespace

// The two empty answers differ: nullopt means the catalogue holds no entries at all, an empty
// vector means it has entries but none of this type.
std::optional<std::vector<Category*>> CharacterManager::GetCategory(CategoryType categoryType) {
    if (_characters.empty()) return std::nullopt;
    std::vector<Category*> categories;
    for (const CategoryEntry& entry : _characters)
        if (entry.category->Type() == categoryType) categories.push_back(entry.category);
    return categories;
}

// Finds the category by its address, not its id, so an equal copy of a category is not found. The
// index holds positions in _characters, and both must change together or the wrong list comes
// back. The result points at the catalogue's own list, not a copy.
std::vector<Character*>* CharacterManager::GetCharacters(const Category* category) {
    const auto found = _categoryIndex.find(category);
    return found == _categoryIndex.end() ? nullptr : &_characters[found->second].characters;
}

// Walks the entries in catalogue order and stops at the first match, so with duplicates the
// earlier one wins. A matching category without characters gives a pointer to an empty list;
// nullptr means no category matched.
std::vector<Character*>* CharacterManager::FindCategory(const std::function<bool(const Category&)>& matches) {
    for (CategoryEntry& entry : _characters)
        if (matches(*entry.category)) return &entry.characters;
    return nullptr;
}

std::vector<Character*>* CharacterManager::GetCharactersById(std::string_view categoryId) {
    std::vector<Character*>* characters = FindCategory(
        [&](const Category& category) { return engine::text::EqualsIgnoringCase(category.Id(), categoryId); });
    if (!characters) engine::log::Warning("GetCharactersById categoryId: {0} is null.", categoryId);
    return characters;
}

std::vector<Character*>* CharacterManager::GetCharactersByName(std::string_view categoryName) {
    return FindCategory(
        [&](const Category& category) { return engine::text::EqualsIgnoringCase(category.Name(), categoryName); });
}

// Answers the whole list of the category that contains the character, not the character alone.
// categoryType is written only on a hit; on nullptr the caller's old value remains, so test the
// result first.
std::vector<Character*>* CharacterManager::GetCharactersByCharacterId(std::string_view characterId,
                                                                      CategoryType& categoryType) {
    for (CategoryEntry& entry : _characters)
        if (entry.category->Contains(characterId)) {
            categoryType = entry.category->Type();
            return &entry.characters;
        }
    return nullptr;
}

// An unknown category logs two warnings, one from GetCharactersById and one here, while an unknown
// contentsId in a known category gives nullptr silently. Characters without data are passed over.
Character* CharacterManager::GetCharacter(std::string_view categoryId, std::string_view contentsId) {
    std::vector<Character*>* characters = GetCharactersById(categoryId);
    if (!characters) {
        engine::log::Warning("GetCharacter categoryId: {0}, contentsId: {1} is null.", categoryId, contentsId);
        return nullptr;
    }
    for (Character* character : *characters)
        if (character->Data() && character->Data()->IsEqual(contentsId)) return character;
    return nullptr;
}

// The index stores pointers, so its Find answers a pointer to a pointer: the outer null means an
// unknown id. This lookup is the quiet one; GetCharacter(requestId) adds the warning.
Character* CharacterManager::FindByRequestId(std::int32_t requestId) const {
    Character* const* found = _requestIndex.Find(requestId);
    return found ? *found : nullptr;
}

Character* CharacterManager::GetCharacter(std::int32_t requestId) {
    Character* character = FindByRequestId(requestId);
    if (!character) engine::log::Warning("GetCharacter requestId: {0} is null.", requestId);
    return character;
}

// Each category's own image comes before those of its characters. An address shared by several
// records is listed once per record, as nothing here removes duplicates.
std::vector<std::string> CharacterManager::GetAllThumbImage() {
    std::vector<std::string> urls;
    for (const CategoryEntry& entry : _characters) {
        AddThumbnail(urls, entry.category->NeedDownloadThumbnail(), entry.category->ThumbFileSubUrl());
        for (const Character* character : entry.characters)
            AddThumbnail(urls, character->NeedDownloadThumbnail(), character->ThumbFileSubUrl());
    }
    return urls;
}

std::vector<Character*> CharacterManager::GetAllOldFilePath() {
    std::vector<Character*> characters;
    for (const CategoryEntry& entry : _characters)
        for (Character* character : entry.characters)
            if (character->IsExistOldFile() && character->DownloadUrl()) characters.push_back(character);
    return characters;
}
