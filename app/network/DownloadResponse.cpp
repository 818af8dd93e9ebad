/*
 * Fills the result shared by the four download answers and registers one response type per
 * download id. The four types have no members of their own; Read and Handle serve them all.
 */
#include "network/DownloadResponse.h"

#include "network/WebManager.h"
#include "network/WebPacketRegistry.h"

namespace VxNetwork {

void DownloadResponse::Read(const std::shared_ptr<WebRequestState>& response) {
    if (!response) return;
    result.reqId = response->id;
    result.data = response->Bytes();
}

// The static type is DownloadResponse, so all four kinds reach the same HandlePacket overload.
void DownloadResponse::Handle(WebManager& webManager) { webManager.HandlePacket(*this); }

namespace {
const WebPacketRegistration<H_CONTENTSDOWNLOAD> kContentsDownload(C2S::C_CONTENTS_DOWNLOAD);
const WebPacketRegistration<H_CONTENTSRECOVERYDOWNLOAD> kRecoveryDownload(C2S::C_CONTENTS_RECOVERY_DOWNLOAD);
const WebPacketRegistration<H_THUMBDOWNLOAD> kThumbDownload(C2S::C_THUMB_DOWNLOAD);
const WebPacketRegistration<H_RESOURCEDOWNLOAD> kResourceDownload(C2S::C_RESOURCE_DOWNLOAD);
}  // namespace

}  // namespace VxNetwork
