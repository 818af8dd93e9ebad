#include "network/C2SPacket.h"

#include "core/ApplicationConstants.h"
#include "network/PathSegment.h"
#include "network/WebConstants.h"
#include "network/WebManager.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace VxNetwork {
namespace {

// Composes the address of an API path under the server's base address and sends a GET to it.
void SendApiRequest(C2S seqId, const std::string& path) {
    WebManager& manager = WebManager::Instance();
    manager.SetURL(WebConstants::GATE_DOMAIN(), path);
    C2SPacket::SendRequest({.seqId = seqId, .url = manager.GetURL()});
}

// Escaping keeps each value to one path segment: a slash inside a version or device id would
// otherwise add a segment and shift those after it.
std::string Store() { return EscapePathSegment(ApplicationConstants::GetStore()); }
std::string DeviceId() { return EscapePathSegment(ApplicationConstants::GetDeviceId()); }
std::string Version() { return EscapePathSegment(ApplicationConstants::GetVersion()); }

void SendDownload(const char* builder, C2S seqId, std::int32_t requestId, const std::string& downloadUrl,
                  const std::string& filePath) {
    if (downloadUrl.empty()) {
        engine::log::Error("{0} downloadUrl is null!!!!", builder);
        return;
    }
    C2SPacket::SendRequest({.seqId = seqId, .url = downloadUrl, .primaryId = requestId, .filePath = filePath});
}

}  // namespace

void C2SPacket::SendRequest_Agreement() { SendApiRequest(C2S::C_AGREEMENT, "/cc/terms/terms"); }

void C2SPacket::SendRequest_Privacy() { SendApiRequest(C2S::C_PRIVACY, "/cc/terms/privacy"); }

void C2SPacket::SendRequest_AppVersion() {
    // The version comes first here, while the contents and songs paths put it last.
    SendApiRequest(C2S::C_APPVERSION, fmt::format("/cc/version/{0}/{1}/{2}", Version(), Store(), DeviceId()));
}

void C2SPacket::SendRequest_Contents() {
    SendApiRequest(C2S::C_CONTENTS, fmt::format("/cc_data/contents/{0}/{1}/{2}", Store(), DeviceId(), Version()));
}

void C2SPacket::SendRequest_Songs() {
    SendApiRequest(C2S::C_SONGS, fmt::format("/cc_data/songs/{0}/{1}/{2}", Store(), DeviceId(), Version()));
}

void C2SPacket::SendRequest_Download(std::int32_t requestId, const std::string& downloadUrl,
                                     const std::string& filePath) {
    SendDownload("SendRequest_Download", C2S::C_CONTENTS_DOWNLOAD, requestId, downloadUrl, filePath);
}

void C2SPacket::SendRequest_RecoveryDownload(std::int32_t requestId, const std::string& downloadUrl,
                                             const std::string& filePath) {
    SendDownload("SendRequest_RecoveryDownload", C2S::C_CONTENTS_RECOVERY_DOWNLOAD, requestId, downloadUrl, filePath);
}

void C2SPacket::SendRequest_ThumbDownload(std::int32_t requestId, const std::string& downloadUrl,
                                          const std::string& filePath) {
    SendDownload("SendRequest_ThumbDownload", C2S::C_THUMB_DOWNLOAD, requestId, downloadUrl, filePath);
}

void C2SPacket::SendRequest_ResourceDownload(std::int32_t requestId, const std::string& downloadUrl,
                                             const std::string& filePath) {
    SendDownload("SendRequest_ResourceDownload", C2S::C_RESOURCE_DOWNLOAD, requestId, downloadUrl, filePath);
}

void C2SPacket::SendRequest(const RequestOptions& request) { WebManager::Instance().SendRequest(request); }

}  // namespace VxNetwork
