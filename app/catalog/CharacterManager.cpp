// The catalogue's life: the save files, the merge with the server's catalogues, the rebuild of
// the runtime objects, the download answers and the per-frame reports.
#include "catalog/CharacterManager.h"

#include "catalog/ThumbnailCacheSnapshot.h"
#include "core/FileConstants.h"
#include "network/DownloadResponse.h"
#include "persist/SaveManager.h"
#include "core/VxFunction.h"

#include "engine/core/Log.h"

#include <stdexcept>

using VxNetwork::C2S;
using VxNetwork::WebStatusCode;

namespace {

const engine::ComponentRegistration<CharacterManager> kRegistration("CharacterManager", [](auto&) {});

// Request ids of the items: 17 + a new id of the generator, so that they never meet the fixed
// ids of the boot's downloads.
constexpr std::int32_t kRequestIdBase = 17;

// The generator ids whose request ids are issued already.
struct IssuedIds {
    const InsertionOrderedMap<std::int32_t, Character*>& requestIndex;
    // Translates a generator id to the request id stored in the table: generator id 5 is looked up
    // as 22.
    bool contains(std::int32_t generatorId) const { return requestIndex.Contains(kRequestIdBase + generatorId); }
};

// No id is taken: draws that are checked afterwards.
struct NoIds {
    bool contains(std::int32_t) const { return false; }
};

// The records of one save file under their ids; a second record with an id is an error.
template <class Record>
void Enter(InsertionOrderedMap<std::string, std::shared_ptr<Record>>& map, std::vector<Record> records,
           const char* fileName) {
    map.Reserve(records.size());
    for (Record& record : records) {
        // Copied before the record is moved into its shared pointer. The map needs the id in that
        // same call, and the error text needs it after the move.
        std::string id = record._id;
        if (!map.TryAdd(id, std::make_shared<Record>(std::move(record))))
            throw std::runtime_error("The save file \"" + std::string(fileName) + "\" holds two records with the id \"" +
                                     id + "\"; it cannot be read. Delete the file to start with an empty catalogue.");
    }
}

// Copies the records out in map order and leaves the map as it is.
template <class Record>
std::vector<Record> ListOf(const InsertionOrderedMap<std::string, std::shared_ptr<Record>>& map) {
    std::vector<Record> list;
    list.reserve(map.Size());
    for (const auto& [id, record] : map) list.push_back(*record);
    return list;
}

// Modifies the kept record of each server entry, or adds a new one.
template <class Record, class ServerEntry>
void Merge(InsertionOrderedMap<std::string, std::shared_ptr<Record>>& map, const std::vector<ServerEntry>& entries,
           ThumbnailCacheSnapshot& cache) {
    for (const ServerEntry& entry : entries) {
        // A kept record is changed in place behind its shared pointer, so every holder of that
        // pointer sees the new values without a rebuild.
        if (std::shared_ptr<Record>* kept = map.Find(entry.id)) {
            (*kept)->Modify(entry, cache);
            continue;
        }
        // Filled before it enters the map: if Copy throws, no half-filled record is left behind.
        auto record = std::make_shared<Record>();
        record->Copy(entry);
        map.TryAdd(entry.id, std::move(record));
    }
}

}  // namespace

void CharacterManager::Awake() { Initialize(); }

void CharacterManager::OnDestroy() {
    // Asks first whether the request manager still exists, since it may be destroyed before this
    // object.
    if (VxNetwork::WebManager::HasInstance()) VxNetwork::WebManager::Instance().UnregisterObserver(this);
}

void CharacterManager::Initialize() {
    VxNetwork::WebManager::Instance().RegisterObserver(this);
    Release();
}

void CharacterManager::Release() {
    _categoryDatas.Clear();
    _characterDatas.Clear();
    ClearRuntime();
}

// The lists and indexes that hold plain pointers are emptied before the blocks that own the
// objects. Every Category and Character pointer given out earlier is invalid after this.
void CharacterManager::ClearRuntime() {
    _characters.clear();
    _categoryIndex.clear();
    _requestIndex.Clear();
    _characterObjects.Clear();
    _categoryObjects.Clear();
}

void CharacterManager::LoadData() {
    _categoryDatas.Clear();
    _characterDatas.Clear();
    bool categoryLoaded = false;
    bool characterLoaded = false;
    std::optional<std::vector<CategoryData>> categories =
        VxFunction::LoadData<std::vector<CategoryData>>(FileConstants::_categoryDataFile, categoryLoaded);
    std::optional<std::vector<CharacterData>> characters =
        VxFunction::LoadData<std::vector<CharacterData>>(FileConstants::_characterDataFile, characterLoaded);
    try {
        if (categories) Enter(_categoryDatas, std::move(*categories), FileConstants::_categoryDataFile);
        if (characters) Enter(_characterDatas, std::move(*characters), FileConstants::_characterDataFile);
    } catch (...) {
        _categoryDatas.Clear();
        _characterDatas.Clear();
        throw;
    }
    engine::log::Debug("LoadData category: {0}", categoryLoaded);
    engine::log::Debug("LoadData character: {0}", characterLoaded);
    SetCategoryContents();
}

void CharacterManager::SaveData() {
    // Outcomes of unpacking not yet taken into the records reach the file too.
    for (Character& character : _characterObjects) character.TakeUnzipOutcome();
    // An empty map is skipped, so an earlier file on disk stays as it was.
    if (!_categoryDatas.Empty()) VxFunction::SaveData(FileConstants::_categoryDataFile, ListOf(_categoryDatas));
    if (!_characterDatas.Empty()) VxFunction::SaveData(FileConstants::_characterDataFile, ListOf(_characterDatas));
}

void CharacterManager::SetContentsInfo(const VxNetwork::ContentsInfoResult& contentsInfo) {
    SetData(contentsInfo.category, contentsInfo.contents);
}

void CharacterManager::SetSongsInfo(const VxNetwork::ContentsInfoResult& contentsInfo) {
    SetData(contentsInfo.category, contentsInfo.contents);
}

void CharacterManager::SetData(const std::vector<VxNetwork::Category>& categories,
                               const std::vector<VxNetwork::Content>& contents) {
    // One snapshot serves both merges, so the thumbnail checks of a whole catalogue share it. Only
    // records change here; new entries get runtime objects at the next rebuild.
    ThumbnailCacheSnapshot cache;
    Merge(_categoryDatas, categories, cache);
    Merge(_characterDatas, contents, cache);
}

void CharacterManager::SetCategoryContents() {
    RebuildCategoryContents();
    SaveData();
}

// Works in three passes: collect the records of each category, settle a request id for each item,
// then build the items. The records must not be added or removed meanwhile, because the passes
// keep pointers into their map.
void CharacterManager::RebuildCategoryContents() {
    ClearRuntime();
    // Room for every listed id; those without a record are skipped.
    std::size_t listed = 0;
    // An upper bound that covers every Emplace below: two categories listing 3 and 2 ids, one of
    // them unknown, reserve 5 places for 4 items.
    for (const auto& [categoryId, categoryData] : _categoryDatas) listed += categoryData->_contents.size();
    _categoryObjects.Reset(_categoryDatas.Size());
    _characterObjects.Reset(listed);
    _requestIndex.Reserve(listed);
    _categoryIndex.reserve(_categoryDatas.Size());
    _characters.reserve(_categoryDatas.Size());

    // The categories, and their items' records in catalogue order. Lookups in a large
    // catalogue wait for memory; the table and the records are asked for ahead, so that the
    // fetches of a category overlap.
    struct Item {
        std::size_t category;
        // Points at the shared pointer inside the map, which avoids a reference count change for
        // each item.
        const std::shared_ptr<CharacterData>* record;
    };
    std::vector<Item> items;
    items.reserve(listed);
    for (const auto& [categoryId, categoryData] : _categoryDatas) {
        Category& category = _categoryObjects.Emplace(categoryData);
        // The size before the push is the index the entry is about to get, 0 for the first
        // category.
        _categoryIndex.emplace(&category, _characters.size());
        _characters.push_back(CategoryEntry{&category, {}});
        // A pass of its own: prefetching and finding in the same step would leave no time for the
        // memory to arrive.
        for (const std::string& contentId : categoryData->_contents) _characterDatas.Prefetch(contentId);
        for (const std::string& contentId : categoryData->_contents)
            if (const std::shared_ptr<CharacterData>* record = _characterDatas.Find(contentId)) {
                // Only a hint to the processor, for the last loop, which builds the item from this
                // record; it has no effect on the result.
                __builtin_prefetch(record->get());
                items.push_back({_characters.size() - 1, record});
            }
    }

    // Request ids: 17 + an id of the generator for each item, unique in this rebuild. All are
    // drawn first, then entered in the request table in item order, the table walked ahead;
    // an id already entered is drawn again.
    SaveManager& ids = SaveManager::Instance();
    std::vector<std::int32_t> requestIds(items.size());
    // The request table is still empty, so there is nothing to check a draw against. Two equal
    // draws are sorted out in the next loop.
    for (std::int32_t& requestId : requestIds) requestId = kRequestIdBase + ids.GetGeneratorId(NoIds{});
    constexpr std::size_t kAhead = 16;
    // Holds a reference to the table, so it also knows the ids entered while the loop runs.
    const IssuedIds issued{_requestIndex};
    // Drawn ids 22, 30 and 22 show the rule: the third TryAdd fails, and a new id is drawn until
    // one fits, still in third place. The null stored with each id is replaced in the last loop.
    for (std::size_t i = 0; i < requestIds.size(); ++i) {
        // Item i asks for the slot of item i + 16, so the last 16 items have nothing left to ask
        // for.
        if (i + kAhead < requestIds.size()) _requestIndex.Prefetch(requestIds[i + kAhead]);
        while (!_requestIndex.TryAdd(requestIds[i], nullptr)) requestIds[i] = kRequestIdBase + ids.GetGeneratorId(issued);
    }

    // The items; the i-th entry of the request table is the i-th item's.
    auto requestEntry = _requestIndex.begin();
    for (std::size_t i = 0; i < items.size(); ++i, ++requestEntry) {
        CategoryEntry& entry = _characters[items[i].category];
        // An id listed by two categories becomes two items built from one record, each with its
        // own request id and the type of its own category.
        Character& character = _characterObjects.Emplace(*items[i].record, requestIds[i], entry.category->Type());
        entry.characters.push_back(&character);
        // Writing the value leaves the table's structure alone, so the iterator stays valid
        // through the loop.
        requestEntry->second = &character;
    }
}

void CharacterManager::Update() {
    bool ended = false;
    for (CategoryEntry& entry : _characters)
        for (Character* character : entry.characters) ended = character->UpdateDownloading() || ended;
    // What a download changed on its record is kept at once, not at the next rebuild: a start
    // without network rebuilds from the save files only, and would take a content downloaded
    // in the last session for one still to download.
    if (ended) SaveData();
}

// The parents are read when a load ends and not when it starts, so a call made here also counts
// for loads already running.
void CharacterManager::Attach(engine::Transform* character, engine::Transform* background) {
    _characterParent = character;
    _backgroundParent = background;
}

// Every item gets its own copy of the callback and reports separately; null entries are skipped.
void CharacterManager::StartDownloading(const Character::CharacterDownloadDelegate& callback,
                                        const std::vector<Character*>& characters) {
    engine::log::Info("characters == {0}", characters.size());
    for (Character* character : characters)
        if (character) character->StartDownloading(callback);
}

void CharacterManager::StartDownloading(const Character::CharacterDownloadDelegate& callback,
                                        std::string_view categoryId, std::string_view contentsId) {
    Character* character = GetCharacter(categoryId, contentsId);
    if (!character) {
        engine::log::Warning("category: {0}, character: {1} is null.", categoryId, contentsId);
        // The watcher must accept a null item here: this call comes before StartDownloading
        // returns and is the only one it gets.
        if (callback) callback(nullptr, 0, 0, false);
        return;
    }
    character->StartDownloading(callback);
}

void CharacterManager::CancelDownloading(const std::vector<Character*>& characters) {
    for (Character* character : characters)
        if (character) character->CancelDownloading();
}

void CharacterManager::CancelDownloading(std::string_view categoryId, std::string_view contentsId) {
    Character* character = GetCharacter(categoryId, contentsId);
    if (!character) {
        engine::log::Warning("category: {0}, character: {1} is null.", categoryId, contentsId);
        return;
    }
    character->CancelDownloading();
}

bool CharacterManager::StartLoading(Character::CharacterAsyncLoadDelegate callback, Character& character) {
    // A handle and not this, because the manager may be destroyed before the load ends; the
    // callback is still called then, but nothing is attached.
    engine::Handle<CharacterManager> self(this);
    return character.StartLoading(
        [self, callback = std::move(callback)](Character* item, bool success, const std::string& contentsId) {
            engine::log::Info("StartLoading success: {0}", success);
            // A song has no scene objects to attach, and its result is set to true whatever was
            // reported. A call is attached only after a successful load, before the caller's
            // callback hears of it.
            if (item->Type() == CategoryType::SONG) success = true;
            else if (success && self) item->SetAttach(self->_characterParent.Get(), self->_backgroundParent.Get());
            if (callback) callback(item, success, contentsId);
        });
}

void CharacterManager::ReleaseCharacter(std::string_view categoryId, std::string_view contentId) {
    std::vector<Character*>* characters = GetCharactersById(categoryId);
    if (!characters) return;
    // Releases every item in the category whose id matches ignoring case, and does not stop at the
    // first.
    for (Character* character : *characters)
        if (character->Data() && character->Data()->IsEqual(contentId)) character->Release();
}

void CharacterManager::ReleaseCharacter(Character& character) { character.Release(); }

// Left empty because the observer interface requires it; download answers are handled in
// WebResponseHandler.
void CharacterManager::WebResponseDirectly(WebStatusCode, const std::shared_ptr<VxNetwork::WebRequestState>&) {}

// Routes a finished content download to its item and ignores the answers to other requests. A
// failed one is logged and still passed on with success false, since the item would otherwise
// count as downloading forever.
void CharacterManager::WebResponseHandler(WebStatusCode statusCode, VxNetwork::WebResponseState& result) {
    if (!result.response || result.response->seqId != C2S::C_CONTENTS_DOWNLOAD) return;
    if (statusCode != WebStatusCode::OK)
        engine::log::Error("web response handler is failed:{0}", VxNetwork::ToString(result.response->seqId));
    // The answer arrives as its base type; one that is not a DownloadResponse carries no request
    // id to find an item by and is dropped.
    const auto* download = dynamic_cast<const VxNetwork::DownloadResponse*>(&result);
    if (!download) return;
    if (Character* character = GetCharacter(download->result.reqId))
        character->SetDownloadCompleteCallback(statusCode == WebStatusCode::OK, download->result.data);
}

void CharacterManager::WebResponseProgress(const std::shared_ptr<VxNetwork::WebRequestState>& request,
                                           const VxNetwork::ProgressArgs& progressArgs) {
    // Filters as the handler above does. Progress for a request id that belongs to no item is
    // ignored.
    if (!request || request->seqId != C2S::C_CONTENTS_DOWNLOAD) return;
    if (Character* character = FindByRequestId(request->id)) character->SetDownloadProgress(progressArgs.progress);
}
