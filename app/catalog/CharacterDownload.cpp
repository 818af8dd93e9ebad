// The item's download: the transfer into its package file, the unpacking on the download
// store's worker, and the per-frame report to its watcher.
#include "catalog/Character.h"

#include "core/DownloadedPackage.h"
#include "core/FileConstants.h"
#include "network/BigFileTransfer.h"
#include "network/C2SPacket.h"
#include "network/WebManager.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <utility>

void Character::StartDownloading(CharacterDownloadDelegate callback) {
    UnzipState& state = Shared();
    _downloadCallback = std::move(callback);
    state._downloadingProgress = 0;
    state._unzipingProgress = 0;
    _requestCancel = false;
    _downloading = true;
    state._unzipping = false;
    // Stays true beyond the transfer and the unpacking, until UpdateDownloading has made the last
    // report; the refused case below needs it to be heard at all.
    _downloadingProcess = true;
    const std::optional<std::string> url = DownloadUrl();
    engine::log::Info("StartDownloading == {0} , requestId == {1}", url.value_or(""), _requestId);
    // CanNameFiles logs its own refusal, so only the missing address is logged below.
    if (!url || !CanNameFiles("StartDownloading")) {
        if (!url) engine::log::Error("The content \"{0}\" has no package address; it cannot be downloaded.", Id());
        // Ends like a failed transfer, so that its watcher hears the end in the next report.
        _downloading = false;
        state._success = false;
        return;
    }
    VxNetwork::C2SPacket::SendRequest_Download(_requestId, *url, DownloadFile());
}

// Clears neither _downloading nor _unzipping: SetDownloadCompleteCallback clears the first and the
// completion in SaveData the second, and UpdateDownloading goes on reporting until both are false.
void Character::CancelDownloading() {
    const bool unzipping = IsUnzipping();
    engine::log::Info("cancel download _downloading == {0} , _unzipping == {1}", _downloading, unzipping);
    _requestCancel = true;
    if (_downloading)
        VxNetwork::WebManager::Instance().CancelRequest(_requestId);
    else if (unzipping)
        BigFileTransfer::Instance().Cancel(DownloadFile());
}

void Character::SetDownloadProgress(float progress) {
    UnzipState& state = Shared();
    // Keeps the reported value within 0 and 1: 1.2 becomes 1.
    state._downloadingProgress = std::clamp(progress, 0.0f, 1.0f);
    state._success = true;
    state._unzipingProgress = 0;
}

// Clearing _downloading and setting _unzipping in SaveData happen in one call on the main thread,
// so UpdateDownloading cannot run between them and take the download for ended.
void Character::SetDownloadCompleteCallback(bool success, const Bytes& data) {
    _downloading = false;
    engine::log::Info("request url: {0}, success: {1}", DownloadUrl().value_or(""), success);
    if (success)
        SaveData(data, nullptr);
    else
        Shared()._success = false;
}

void Character::SaveData(const Bytes& data, UnzipCompleteDelegate callback) {
    Shared()._unzipping = true;
    const std::string unzipPath = FileConstants::GetPathForDocumentsPath("");
    engine::log::Info("WriteAllBytesAsync unzipPath: {0}", unzipPath);

    // Read before `callback` is moved into `complete` below; afterwards it would no longer tell
    // whether one was given.
    const bool reportProgress = !callback;
    // The callbacks hold their own share of the state and not the item, which may be destroyed
    // while the worker still unpacks.
    std::shared_ptr<UnzipState> state = _shared;
    auto complete = [state, callback = std::move(callback)](const std::string& path, bool success,
                                                            const std::string&) mutable {
        engine::log::Info("WriteAllBytesAsync callback: {0}, {1}", path, success);
        state->_outcome = success ? UnzipState::Succeeded : UnzipState::Failed;
        if (!callback) {
            state->_success = success;
            if (success) {
                state->_downloadingProgress = 1;
                state->_unzipingProgress = 1;
            }
        }
        // Last: whoever sees the unpacking ended also sees its outcome and progress.
        state->_unzipping = false;
        // The member is emptied before the call, so a repeated completion would not call it again.
        if (callback) std::exchange(callback, nullptr)(success);
    };
    if (!CanNameFiles("SaveData")) {
        // A refusal ends through `complete` like a failed unpacking, here on the calling thread.
        // Returning without it would leave _unzipping set, and UpdateDownloading would never see
        // the download end.
        complete(DownloadFile(), false, "");
        return;
    }
    std::string refusal;
    if (!DownloadedPackage::MayUnpack(DownloadFile(), refusal)) {
        engine::log::Error("The package of the content \"{0}\" is refused, nothing of it is unpacked: {1}", Id(),
                           refusal);
        complete(DownloadFile(), false, refusal);
        return;
    }
    // While unpacking, the transfer share stays at 1 and only the unpack share moves. A report
    // without success changes _success alone and leaves both values where they were.
    auto progress = [state, reportProgress](const std::string&, float value, bool success, const std::string&) {
        if (!reportProgress) return;
        state->_success = success;
        if (success) {
            state->_downloadingProgress = 1;
            state->_unzipingProgress = value;
        }
    };
    BigFileTransfer::Instance().WriteAllBytesAsync(data, DownloadFile(), unzipPath, std::move(complete),
                                                   std::move(progress));
}

Character::UnzipState& Character::Shared() {
    if (!_shared) _shared = std::make_shared<UnzipState>();
    return *_shared;
}

void Character::TakeUnzipOutcome() const {
    if (!_shared || _shared->_outcome.load() == UnzipState::None) return;
    // The exchange takes and clears the outcome in one step, so each is applied once, and one
    // stored since the test above is not lost. Failure marks the package as needed again; without
    // a record the outcome is dropped.
    const int outcome = _shared->_outcome.exchange(UnzipState::None);
    if (_characterData && outcome != UnzipState::None)
        _characterData->_needDownloadContent = outcome != UnzipState::Succeeded;
}

bool Character::UpdateDownloading() {
    // Comes before the early return, so that an outcome is also taken when no download is being
    // reported, such as after a direct SaveData. One that arrives after this line waits for a
    // later take.
    TakeUnzipOutcome();
    if (!_downloadingProcess) return false;
    UnzipState& state = Shared();
    // Read before the values reported: an unpacking seen ended has written its last values.
    const bool ended = !_downloading && !state._unzipping;
    // Calls a copy, because the watcher may start a new download from inside the call, which
    // replaces _downloadCallback while it runs.
    if (CharacterDownloadDelegate callback = _downloadCallback)
        callback(this, state._downloadingProgress, state._unzipingProgress, state._success);
    // A watcher that started a new download meanwhile keeps it.
    if (!ended || _downloading) return false;
    _downloadingProcess = false;
    state._downloadingProgress = 0;
    state._unzipingProgress = 0;
    _downloadCallback = nullptr;
    return true;
}
