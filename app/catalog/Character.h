#pragma once
// One content (a call or a song) of a category in the running catalogue, on its kept record:
// where its files lie, its download (transfer, then unpacking on the download store's worker),
// the loading of a call's character object and background, playing and release. Made by
// CharacterManager at each rebuild; a content listed in two categories has two items on one
// record.
//
// Threads: main thread, except the two callbacks of the download store, which run on its
// worker. They only write the atomic unpacking state shared with the item (and call the
// callback given to SaveData); the main thread reads that state in UpdateDownloading and takes
// the outcome into the record there, so the record is only ever written on the main thread. An
// item destroyed while its package unpacks leaves the shared state to the worker alone.
// Callbacks that arrive after the item is gone (loads, players) do nothing, and a loaded
// object nobody is left to hold is destroyed.
#include "call/VideoPlayerManager.h"
#include "catalog/CategoryType.h"
#include "catalog/CharacterData.h"

#include "engine/core/AliveToken.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Character : public VideoPlayerManager::Observer {
public:
    using CategoryType = VxNetwork::CategoryType;
    using CharacterData = VxNetwork::CharacterData;
    using Bytes = std::optional<std::vector<std::uint8_t>>;

    // (item, transfer progress, unpack progress, success): once per frame while a download runs.
    using CharacterDownloadDelegate =
        std::function<void(Character* charcter, float progress, float unzipProgress, bool success)>;
    using CharacterAsyncLoadDelegate =
        std::function<void(Character* character, bool success, const std::string& contentsId)>;
    using CharacterEndPlaying = std::function<void(Character* character)>;
    // Given to SaveData: told of the unpacking's outcome, on the download store's worker.
    using UnzipCompleteDelegate = std::function<void(bool success)>;

    // The request id of an item that has not been given one.
    static constexpr std::int32_t kNoRequestId = std::numeric_limits<std::int32_t>::max();

    Character();
    Character(std::shared_ptr<CharacterData> characterData, std::int32_t requestId, CategoryType type);
    ~Character() override;
    Character(const Character&) = delete;
    Character& operator=(const Character&) = delete;

    // Sets the record and the type (which make the asset path). A record whose id cannot name
    // files is kept, with an error in the log: the item is listed, never downloaded or deleted.
    void SetData(std::shared_ptr<CharacterData> characterData, CategoryType type);
    const CharacterData* Data() const { return _characterData.get(); }

    // From the record; empty without one.
    const std::string& Id() const;
    const std::string& Name() const;
    CategoryType Type() const { return _type; }
    std::int32_t RequestId() const { return _requestId; }
    // "Contents/Dalbo/<group>/<id>" for a call, "Contents/Songs/<group>/<id>" for a song.
    std::string AssetPath() const;

    // The package's download target, "AssetBundle/Compress/<id>.zip" in the data directory.
    // Paths are empty for an id that cannot name files.
    std::string DownloadFile() const;
    // The package address, none when the record has none.
    std::optional<std::string> DownloadUrl() const;
    // The main file: the call's bundle or the song's video in the asset-bundle folder.
    std::string FilePath() const;
    // The thumbnail's cache file; empty without a usable image address.
    std::string ThumbFilePath() const;
    const std::string& ThumbFileSubUrl() const;
    bool NeedDownloadThumbnail() const;
    // True without a record, or while the record's package is missing or outdated.
    bool NeedDownloadContents() const;
    void SetNeedDownloadContents(bool needDownloadContents);
    // The previous generation's folder of this content (ends in "/").
    std::string OldFilePath() const;
    // Whether the previous generation left files of this content. An item that is downloaded
    // already loses its old folder here and answers false.
    bool IsExistOldFile();
    // The one test of whether the content is on the device: a record that needs no package
    // and the main file present.
    bool IsAlreadyDownloaded() const;
    // Deletes the old-generation folder with everything in it, if it exists.
    void RemvoeOldFile();
    // Deletes the main file, if it exists; other unpacked files stay.
    void RemoveContents();

    engine::GameObject* CharacterObject() const { return _playback ? _playback->_character.Get() : nullptr; }
    engine::GameObject* BackgroundObject() const { return _playback ? _playback->_background.Get() : nullptr; }
    engine::GameObject* ItemUI() const { return _itemUI.Get(); }
    void SetItemUI(engine::GameObject* itemUI) { _itemUI = itemUI; }
    std::int32_t GetCategoryNum() const { return CategoryNum; }
    void SetCategoryNum(std::int32_t categoryNum) { CategoryNum = categoryNum; }
    bool IsDownloading() const { return _downloading; }
    bool IsUnzipping() const { return _shared && _shared->_unzipping; }
    bool IsLoading() const { return _startLoading; }

    // The download: the transfer under this item's request id into DownloadFile, then the
    // unpacking into the data directory. `callback` hears (item, transfer, unpack, success)
    // each frame from UpdateDownloading until the frame after both have ended. A package that
    // cannot be fetched (no address, an id that cannot name files) ends as a failed transfer.
    void StartDownloading(CharacterDownloadDelegate callback);
    // Cancels the running transfer (a request still waiting for a free slot is not found) or
    // the unpacking between two files.
    void CancelDownloading();
    // A transfer progress report.
    void SetDownloadProgress(float progress);
    // The transfer has ended; on success the package is unpacked.
    void SetDownloadCompleteCallback(bool success, const Bytes& data);
    // Unpacks DownloadFile into the data directory on the download store's worker, which
    // deletes the package afterwards. With a callback, the outcome goes to it (on the worker)
    // and the progress values stay as they are.
    void SaveData(const Bytes& data, UnzipCompleteDelegate callback);
    // Each frame: the report to the download watcher, and the unpacking's outcome into the
    // record. True after the last report of a download (it has ended, well or not).
    bool UpdateDownloading();
    // Takes a finished unpacking's outcome into the record (UpdateDownloading does it too).
    void TakeUnzipOutcome() const;

    // Starts loading the content for playback; false (and nothing changes) while a load runs.
    // A call loads its object and background from their bundles, a song registers with the
    // video player; `callback` hears (item, success, id) once.
    bool StartLoading(CharacterAsyncLoadDelegate callback);
    // Loads a random background named by the call object's DalboContentsInfo; none at once
    // without one.
    void LoadBackground(std::function<void(engine::GameObject* background)> callback);
    // Resets the camera, puts the call object under `characterParent` (then placed at
    // (0, 0, 10)) and the background under `backgroundParent`.
    void SetAttach(engine::Transform* characterParent, engine::Transform* backgroundParent);
    // Plays a song in the song player or a loaded call through the camera choreography;
    // `endCallback` hears the end once. A call without its object ends at once.
    void Play(CharacterEndPlaying endCallback);
    // Stops what plays and destroys the loaded objects.
    void Release();

    // The video player's events (a song registers while it loads). They only log: a song's end
    // comes from the song player, once (on the desktop the song player plays on the video
    // player, whose end would otherwise end the song twice).
    void VideoPlayerPrepare() override {}
    void VideoPlayerPlay() override;
    void VideoPlayerDone() override;
    void VideoPlayerPause(bool) override {}
    void VideoPlayerStop() override;
    void VideoPlayerError(const std::string&) override {}

private:
    // What the download store's worker writes and the main thread reads.
    struct UnzipState {
        enum Outcome : int { None, Succeeded, Failed };
        std::atomic<bool> _unzipping{false};
        std::atomic<bool> _success{false};
        std::atomic<float> _downloadingProgress{0};
        std::atomic<float> _unzipingProgress{0};
        // The last unpacking's outcome, until the main thread takes it into the record.
        std::atomic<int> _outcome{None};
    };

    // What an item holds while it is loaded or played; made by the first load or play, since a
    // catalogue holds many items that are never played.
    struct Playback {
        engine::Handle<engine::GameObject> _character;
        engine::Handle<engine::GameObject> _background;
        CharacterAsyncLoadDelegate _loadingCallback;
        CharacterEndPlaying _endCallback;
        engine::Handle<VideoPlayerManager> _videoPlayer;  // registered with it as an observer
        // Expires with the item: callbacks that outlive it check it first.
        engine::AliveToken _alive;
    };

    void OnLoading(bool success);
    void OnEndPlaying(bool success);
    Playback& PlaybackState();
    UnzipState& Shared();
    // Logs and answers whether the id may name files.
    bool CanNameFiles(const char* refused) const;

    std::int32_t _requestId = kNoRequestId;
    CategoryType _type = CategoryType::None;
    std::int32_t CategoryNum = 0;
    bool _safeId = false;
    bool _downloading = false;
    bool _startLoading = false;
    bool _downloadingProcess = false;
    bool _requestCancel = false;
    engine::Handle<engine::GameObject> _itemUI;
    std::shared_ptr<CharacterData> _characterData;
    CharacterDownloadDelegate _downloadCallback;
    // Made by the first download.
    std::shared_ptr<UnzipState> _shared;
    std::unique_ptr<Playback> _playback;
};
