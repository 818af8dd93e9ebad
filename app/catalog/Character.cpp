// The item's record, its files and the video player's events.
#include "catalog/Character.h"

#include "assets/AssetText.h"
#include "catalog/CatalogPaths.h"
#include "core/Build.h"
#include "core/FileConstants.h"
#include "core/OldConstants.h"
#include "core/VxFunction.h"

#include "engine/core/Log.h"

#include <filesystem>
#include <system_error>

namespace {

// Id, Name and ThumbFileSubUrl return references, so their empty answer must be an object that
// outlives the call, not a temporary string.
const std::string kNone;

// Walks the whole tree and stops at the first entry that is not a folder, so a tree of empty
// folders gives false. A folder that is missing or cannot be opened also gives false, through the
// error code instead of an exception.
bool HoldsAFile(const std::filesystem::path& folder) {
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (!it->is_directory(error)) return true;
    return false;
}

}  // namespace

Character::Character() = default;

// Goes through SetData so that _safeId is worked out along with the record and the type.
Character::Character(std::shared_ptr<CharacterData> characterData, std::int32_t requestId, CategoryType type)
    : _requestId(requestId) {
    SetData(std::move(characterData), type);
}

Character::~Character() {
    // The video player keeps its observers; it must not call an item that is gone.
    if (_playback)
        if (VideoPlayerManager* player = _playback->_videoPlayer.Get()) player->UnregisterObserver(this);
}

// Works out _safeId once for the new id; the methods that build or delete files rely on it, so a
// record must be exchanged through here. Without a record the id is empty and therefore not safe,
// but only a record with a bad id is logged.
void Character::SetData(std::shared_ptr<CharacterData> characterData, CategoryType type) {
    _characterData = std::move(characterData);
    _type = type;
    const std::string& id = Id();
    _safeId = CatalogPaths::IsSafeContentId(id);
    if (_characterData && !_safeId)
        engine::log::Error(
            "The content id \"{0}\" cannot name a file (it is empty or holds \"/\", \"\\\", \":\", NUL or a "
            "\".\" or \"..\" name): the content stays listed but is never downloaded or deleted. Correct the id "
            "on the content server.",
            id);
}

// The group folder is the id up to its first "_": the id "ab_01" gives the base path followed by
// "ab/ab_01".
std::string Character::AssetPath() const {
    const std::string& id = Id();
    return std::string(_type == CategoryType::SONG ? Build::_songBasePath : Build::_characterBasePath) +
           std::string(CatalogPaths::GroupName(id)) + "/" + id;
}

const std::string& Character::Id() const { return _characterData ? _characterData->_id : kNone; }

const std::string& Character::Name() const { return _characterData ? _characterData->_name : kNone; }

// For operations that change the disk; `refused` names the operation in the log. The path getters
// test _safeId themselves and answer with an empty path without logging.
bool Character::CanNameFiles(const char* refused) const {
    if (_safeId) return true;
    engine::log::Error("{0}: the content id \"{1}\" cannot name a file; nothing is done on disk.", refused, Id());
    return false;
}

std::string Character::DownloadFile() const {
    if (!_safeId) return {};
    return FileConstants::GetPathForDocumentsFile(fmt::format("{0}/{1}.zip", FileConstants::_packagePath, Id()));
}

std::optional<std::string> Character::DownloadUrl() const {
    if (!_characterData || _characterData->_file.empty()) return std::nullopt;
    return _characterData->_file;
}

std::string Character::FilePath() const {
    if (!_safeId) return {};
    std::string assetName = std::string(Build::_editorResourceBasePath) + AssetPath();
    assetName += _type == CategoryType::SONG ? Build::_movieFileExtension
                                             : std::string(Build::_quabeExtension) + Build::_assetBundleExtension;
    // Only the asset name, extension included, is put in lower case; the base folder and the
    // platform name keep theirs.
    return FileConstants::GetPathForDocumentsPath(std::string(Build::_assetBundleBasePath) + Build::GetPlatformName() +
                                                  "/" + KrAssetBundle::ToLowerInvariant(assetName));
}

std::string Character::ThumbFilePath() const {
    if (!_characterData) return {};
    return CatalogPaths::ThumbnailCachePath(_characterData->_colorImage).value_or(std::string());
}

const std::string& Character::ThumbFileSubUrl() const { return _characterData ? _characterData->_colorImage : kNone; }

bool Character::NeedDownloadThumbnail() const { return !_characterData || _characterData->_needDownload; }

bool Character::NeedDownloadContents() const {
    // An unpacking may have ended since the last frame's update; without this the flag read below
    // could be out of date.
    TakeUnzipOutcome();
    return !_characterData || _characterData->_needDownloadContent;
}

void Character::SetNeedDownloadContents(bool needDownloadContents) {
    // A waiting outcome is taken first, otherwise the next take would overwrite the value set
    // here.
    TakeUnzipOutcome();
    if (_characterData) _characterData->_needDownloadContent = needDownloadContents;
}

// Only the group is put in upper case, the id keeps its letters: "ab_01" gives "AB/ab_01/" below
// the old folder.
std::string Character::OldFilePath() const {
    if (!_safeId) return {};
    const std::string& id = Id();
    return OldConstants::GetDalboPath() + CatalogPaths::ToUpperInvariant(CatalogPaths::GroupName(id)) + "/" + id + "/";
}

// The flag alone is not enough, since RemoveContents deletes the file and leaves the record as it
// is. An empty path means an id that cannot name files.
bool Character::IsAlreadyDownloaded() const {
    if (!_characterData || NeedDownloadContents()) return false;
    const std::string file = FilePath();
    return !file.empty() && std::filesystem::exists(file);
}

bool Character::IsExistOldFile() {
    if (!_safeId) return false;
    if (IsAlreadyDownloaded()) {
        RemvoeOldFile();
        return false;
    }
    // A folder left without a single file in it counts as nothing left.
    const std::filesystem::path folder = OldFilePath();
    return std::filesystem::is_directory(folder) && HoldsAFile(folder);
}

void Character::RemvoeOldFile() {
    if (!CanNameFiles("RemvoeOldFile")) return;
    const std::string folder = OldFilePath();
    if (std::filesystem::exists(folder)) VxFunction::DeleteFolderRecursive(folder);
}

void Character::RemoveContents() {
    if (!CanNameFiles("RemoveContents")) return;
    const std::string file = FilePath();
    if (!std::filesystem::exists(file)) return;
    // This form of remove throws on an error, so the log line below is not reached when the
    // deletion fails.
    std::filesystem::remove(file);
    engine::log::Info("delete file == {0}", file);
}

void Character::VideoPlayerPlay() { engine::log::Info("VideoPlayerPlay.!!"); }

void Character::VideoPlayerStop() { engine::log::Info("VideoPlayerStop.!!"); }

void Character::VideoPlayerDone() { engine::log::Info("VideoPlayerDone.!!"); }
