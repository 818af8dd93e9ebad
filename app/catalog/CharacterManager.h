#pragma once
// The whole catalogue: the kept category and content records, their merge with the server's
// catalogues (which never removes anything), the runtime categories and items built from them,
// the lookups the screens use, the routing of content-download answers to their item by
// request id, the per-frame download reports and the start of loading a content for playback.
//
// Order: the maps keep the order in which entries first arrived (the save file's order, then
// the server's for new ones); a category lists its contents in the order of its latest
// _contents, skipping ids without a record. Items and their request ids stay the same between
// two rebuilds (SetCategoryContents); pointers to categories and items handed out stay valid
// until then.
//
// Main thread only; the download store's worker touches only the items' unpacking state.
#include "catalog/Category.h"
#include "catalog/CategoryData.h"
#include "catalog/Character.h"
#include "catalog/CharacterData.h"
#include "catalog/InsertionOrderedMap.h"
#include "catalog/ObjectBlock.h"
#include "core/SingletonGameObject.h"
#include "network/WebManager.h"
#include "network/models/ContentsInfo.h"

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CharacterManager : public SingletonGameObject<CharacterManager>, public VxNetwork::WebObserver {
public:
    using CategoryData = VxNetwork::CategoryData;
    using CharacterData = VxNetwork::CharacterData;
    using CategoryType = VxNetwork::CategoryType;

    // Registers with the request manager and empties the catalogue.
    void Initialize();
    // Empties the three maps.
    void Release();

    // Reads the two save files into the records (an empty catalogue without them) and
    // rebuilds. Throws std::runtime_error when a file holds two records with the same id, and
    // what VxFunction::LoadData throws; the records are then empty.
    void LoadData();
    // Writes the records to "save/categoryData" and "save/characterData" in map order; a file
    // is written only for a list that is not empty. Throws engine::FileError.
    void SaveData();

    // Merge a server catalogue (the calls' and the songs' answer alike): kept records are
    // modified, new ones appended, none removed. Throws std::invalid_argument for a category
    // whose type is neither CALL nor SONG (the records before it are merged).
    void SetContentsInfo(const VxNetwork::ContentsInfoResult& contentsInfo);
    void SetSongsInfo(const VxNetwork::ContentsInfoResult& contentsInfo);
    void SetData(const std::vector<VxNetwork::Category>& categories, const std::vector<VxNetwork::Content>& contents);
    // Rebuilds the runtime categories and items, every item with a new request id, and saves.
    void SetCategoryContents();
    // The rebuild without the save.
    void RebuildCategoryContents();

    // The runtime categories of the type in catalogue order; none while there are none at all.
    std::optional<std::vector<Category*>> GetCategory(CategoryType categoryType);
    // The category's items, or null.
    std::vector<Character*>* GetCharacters(const Category* category);
    // The items of the first category whose id equals categoryId ignoring case, or null (logged).
    std::vector<Character*>* GetCharactersById(std::string_view categoryId);
    // The same by the category's name, without the log.
    std::vector<Character*>* GetCharactersByName(std::string_view categoryName);
    // The items of the first category listing the content id (exact text), with its type.
    std::vector<Character*>* GetCharactersByCharacterId(std::string_view characterId, CategoryType& categoryType);
    // The first item with the id (ignoring case) in the category found by GetCharactersById.
    Character* GetCharacter(std::string_view categoryId, std::string_view contentsId);
    // The first item with the request id, or null (logged).
    Character* GetCharacter(std::int32_t requestId);
    // The image addresses still to fetch: each category's, then its items', in catalogue order
    // (an item of two categories twice). Addresses without a usable cache path are left out,
    // with an error in the log.
    std::vector<std::string> GetAllThumbImage();
    // The items with files in the old-generation folder and a package address (items that are
    // downloaded already lose their old folder here).
    std::vector<Character*> GetAllOldFilePath();

    // The transforms a loaded call and its background are placed under.
    void Attach(engine::Transform* character, engine::Transform* background);

    void StartDownloading(const Character::CharacterDownloadDelegate& callback, const std::vector<Character*>& characters);
    // The item found by GetCharacter; a missing one reports (none, 0, 0, false) at once.
    void StartDownloading(const Character::CharacterDownloadDelegate& callback, std::string_view categoryId,
                          std::string_view contentsId);
    void CancelDownloading(const std::vector<Character*>& characters);
    void CancelDownloading(std::string_view categoryId, std::string_view contentsId);
    // Loads the item for playback and attaches a loaded call under the two parents before
    // `callback` hears (item, success, id); a song counts as loaded. False while it loads.
    bool StartLoading(Character::CharacterAsyncLoadDelegate callback, Character& character);
    void ReleaseCharacter(std::string_view categoryId, std::string_view contentId);
    void ReleaseCharacter(Character& character);

    // The request manager's observer: content-download answers and progress go to their item.
    void WebResponseDirectly(VxNetwork::WebStatusCode statusCode,
                             const std::shared_ptr<VxNetwork::WebRequestState>& response) override;
    void WebResponseHandler(VxNetwork::WebStatusCode statusCode, VxNetwork::WebResponseState& result) override;
    void WebResponseProgress(const std::shared_ptr<VxNetwork::WebRequestState>& request,
                             const VxNetwork::ProgressArgs& progressArgs) override;

    // The kept records, in map order.
    const InsertionOrderedMap<std::string, std::shared_ptr<CategoryData>>& CategoryDatas() const {
        return _categoryDatas;
    }
    const InsertionOrderedMap<std::string, std::shared_ptr<CharacterData>>& CharacterDatas() const {
        return _characterDatas;
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    // UpdateDownloading on every item; the records are saved once a download has ended.
    void Update() override;

private:
    struct CategoryEntry {
        Category* category;
        std::vector<Character*> characters;
    };

    std::vector<Character*>* FindCategory(const std::function<bool(const Category&)>& matches);
    Character* FindByRequestId(std::int32_t requestId) const;
    void ClearRuntime();

    InsertionOrderedMap<std::string, std::shared_ptr<CategoryData>> _categoryDatas;
    InsertionOrderedMap<std::string, std::shared_ptr<CharacterData>> _characterDatas;
    // _characters: the runtime categories in order with their items; the objects themselves
    // live in the two blocks, the indexes find a category's entry and an item by request id.
    std::vector<CategoryEntry> _characters;
    ObjectBlock<Category> _categoryObjects;
    ObjectBlock<Character> _characterObjects;
    std::unordered_map<const Category*, std::size_t> _categoryIndex;
    InsertionOrderedMap<std::int32_t, Character*> _requestIndex;
    engine::Handle<engine::Transform> _characterParent;
    engine::Handle<engine::Transform> _backgroundParent;
};
