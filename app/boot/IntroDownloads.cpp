// IntroManager: the download steps after the agreement. PatchVersion brings the shared
// resource package up to date, InitData merges the server's catalogues, Download fetches the
// missing thumbnails, RecoveryFile re-downloads the previous generation's contents. Each
// failure is left for the next boot and the boot goes on.
#include "boot/IntroManager.h"

#include "boot/DownloadAddress.h"
#include "catalog/Character.h"
#include "catalog/CharacterManager.h"
#include "core/Constants.h"
#include "core/DalboVx.h"
#include "core/DownloadedPackage.h"
#include "core/FileConstants.h"
#include "network/BigFileTransfer.h"
#include "network/C2SPacket.h"
#include "network/DownloadResponse.h"
#include "network/JsonResponse.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

namespace {

void RemoveFile(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

std::int32_t RequestIdOf(VxNetwork::WebResponseState& result) {
    return static_cast<VxNetwork::DownloadResponse&>(result).result.reqId;
}

}  // namespace

void IntroManager::EnterPatchVersion() {
    DalboVx& root = DalboVx::Instance();
    if (!root.IsUpdateResource()) {
        ChangeStep(IntroStep::InitData);
        return;
    }
    _resourceInPlace = false;
    const VxNetwork::VersionInfoResult* record = root.VersionInfo();
    const std::string file = record && record->resource ? record->resource->file : "";
    if (!IsUsableAddress(file)) {
        engine::log::Warning("The version record names no resource package to fetch; the package step is skipped");
        ChangeStep(IntroStep::InitData);
        return;
    }
    SetLoadingText(Constants::_resourceUpdateMessage, 0);
    *_downloadProgress = 0;
    VxNetwork::C2SPacket::SendRequest_ResourceDownload(kResourceRequestId, file,
                                                       FileConstants::GetCachePath(FileConstants::_resourceFile));
}

void IntroManager::OnResourceAnswer(VxNetwork::WebStatusCode statusCode, VxNetwork::WebResponseState&) {
    engine::log::Info("C_RESOURCE_DOWNLOAD complete!!!");
    const std::string package = FileConstants::GetCachePath(FileConstants::_resourceFile);
    if (statusCode != VxNetwork::WebStatusCode::OK) {
        engine::log::Warning("The resource package did not download; the kept resources stay and the next start "
                             "tries again");
        RemoveFile(package);
        ChangeStep(IntroStep::InitData);
        return;
    }
    std::string refusal;
    if (!DownloadedPackage::MayUnpack(package, refusal)) {
        engine::log::Error("The resource package is refused, nothing of it is unpacked: {0}", refusal);
        RemoveFile(package);
        ChangeStep(IntroStep::InitData);
        return;
    }
    BigFileTransfer& store = BigFileTransfer::Instance();
    if (store.IsContained(package)) {
        engine::log::Error("The resource package is already waiting to be unpacked; this boot goes on without it");
        ChangeStep(IntroStep::InitData);
        return;
    }
    const MainThreadPost post = Poster();
    store.WriteAllBytesAsync(
        std::nullopt, package, FileConstants::GetPathForDocumentsPath(""),
        [post](const std::string&, bool success, const std::string&) {
            post([success](IntroManager& self) { self.OnResourceUnpacked(success); });
        },
        [progress = _downloadProgress](const std::string&, float value, bool, const std::string&) {
            *progress = 0.5f + value * 0.5f;
        });
}

void IntroManager::OnResourceUnpacked(bool success) {
    _resourceInPlace = success;
    if (!success)
        engine::log::Warning("The resource package did not unpack; the kept resource version stays and the next "
                             "start tries again");
    ChangeStep(IntroStep::InitData);
}

void IntroManager::EnterInitData() {
    SetLoadingText(Constants::_contentsInfoMessage, 0);
    VxNetwork::C2SPacket::SendRequest_Contents();
}

void IntroManager::OnCatalogueAnswer(VxNetwork::WebStatusCode statusCode, VxNetwork::WebResponseState& result,
                                     bool songs) {
    const auto& answer = static_cast<VxNetwork::JsonResponse<VxNetwork::ContentsInfo>&>(result);
    CharacterManager& catalogue = CharacterManager::Instance();
    if (statusCode == VxNetwork::WebStatusCode::OK && answer.result.result) {
        try {
            if (songs)
                catalogue.SetSongsInfo(*answer.result.result);
            else
                catalogue.SetContentsInfo(*answer.result.result);
        } catch (const std::exception& error) {
            engine::log::Error("The {0} catalogue could not be merged whole: {1}", songs ? "song" : "call", error.what());
        }
    } else {
        engine::log::Warning("The {0} catalogue did not arrive; the kept one is shown", songs ? "song" : "call");
    }
    if (!songs) {
        VxNetwork::C2SPacket::SendRequest_Songs();
        return;
    }
    try {
        catalogue.SetCategoryContents();
    } catch (const std::exception& error) {
        engine::log::Error("The catalogue could not be saved ({0}); the next start merges it again", error.what());
    }
    ChangeStep(IntroStep::Download);
}

void IntroManager::EnterDownload() {
    SetLoadingText(Constants::_thumbnailInfoMessage, 0);
    *_downloadProgress = 0;
    const std::vector<ThumbnailBatch::Request> requests = _thumbnails.Begin(CharacterManager::Instance().GetAllThumbImage());
    if (requests.empty()) {
        ChangeStep(IntroStep::RecoveryFile);
        return;
    }
    _downloadedThumbCount = 0;
    _totalThumbCount = static_cast<int>(requests.size());
    engine::log::Info("Total thumbImage count: {0}", _totalThumbCount);
    for (const ThumbnailBatch::Request& request : requests)
        VxNetwork::C2SPacket::SendRequest_ThumbDownload(request.requestId, request.url, request.downloadPath);
}

void IntroManager::OnThumbnailAnswer(VxNetwork::WebStatusCode statusCode, VxNetwork::WebResponseState& result) {
    if (!_thumbnails.Finish(RequestIdOf(result), statusCode == VxNetwork::WebStatusCode::OK)) return;
    ++_downloadedThumbCount;
    *_downloadProgress = static_cast<float>(_downloadedThumbCount) / static_cast<float>(_totalThumbCount);
    engine::log::Info("C_THUMB_DOWNLOAD: {0}, {1}", _downloadedThumbCount, _totalThumbCount);
    if (_downloadedThumbCount >= _totalThumbCount) ChangeStep(IntroStep::RecoveryFile);
}

void IntroManager::EnterRecoveryFile() {
    _tempCharacterQueue.clear();
    _downloadedThumbCount = 0;
    const std::vector<Character*> items = CharacterManager::Instance().GetAllOldFilePath();
    if (items.empty()) {
        ChangeStep(IntroStep::Recovery);
        return;
    }
    // A content listed in two categories has two items and one package: it is fetched once.
    for (Character* item : items)
        if (std::none_of(_tempCharacterQueue.begin(), _tempCharacterQueue.end(),
                         [&](const Character* queued) { return queued->Id() == item->Id(); }))
            _tempCharacterQueue.push_back(item);
    _totalThumbCount = static_cast<int>(_tempCharacterQueue.size());
    *_downloadProgress = 0;
    engine::log::Info("Total character count: {0}", _totalThumbCount);
    SendRecoveryHead();
}

void IntroManager::SendRecoveryHead() {
    Character& head = *_tempCharacterQueue.front();
    const std::optional<std::string> url = head.DownloadUrl();
    if (!url || !IsUsableAddress(*url) || head.DownloadFile().empty()) {
        engine::log::Warning("The old content {0} has no package to fetch; its old files stay", head.Id());
        _tempCharacterQueue.pop_front();
        ++_downloadedThumbCount;
        ContinueRecovery();
        return;
    }
    VxNetwork::C2SPacket::SendRequest_RecoveryDownload(kRecoveryRequestId, *url, head.DownloadFile());
}

void IntroManager::OnRecoveryAnswer(VxNetwork::WebStatusCode statusCode, VxNetwork::WebResponseState&) {
    if (_tempCharacterQueue.empty()) return;
    Character& item = *_tempCharacterQueue.front();
    _tempCharacterQueue.pop_front();
    if (statusCode != VxNetwork::WebStatusCode::OK) {
        engine::log::Warning("The old content {0} did not download; its old files stay for the next start", item.Id());
        RemoveFile(item.DownloadFile());
        ++_downloadedThumbCount;
        *_downloadProgress = static_cast<float>(_downloadedThumbCount) / static_cast<float>(_totalThumbCount);
        ContinueRecovery();
        return;
    }
    const MainThreadPost post = Poster();
    Character* unpacked = &item;
    item.SaveData(std::nullopt, [post, unpacked](bool success) {
        engine::log::Info("SetDownloadCompleteCallback callbak");
        post([unpacked, success](IntroManager& self) { self.OnRecoveryUnpacked(*unpacked, success); });
    });
}

void IntroManager::OnRecoveryUnpacked(Character& item, bool success) {
    ++_downloadedThumbCount;
    *_downloadProgress = static_cast<float>(_downloadedThumbCount) / static_cast<float>(_totalThumbCount);
    if (success)
        item.RemvoeOldFile();
    else
        engine::log::Warning("The old content {0} did not unpack; its old files stay for the next start", item.Id());
    ContinueRecovery();
}

void IntroManager::ContinueRecovery() {
    if (_tempCharacterQueue.empty())
        ChangeStep(IntroStep::Recovery);
    else
        SendRecoveryHead();
}
