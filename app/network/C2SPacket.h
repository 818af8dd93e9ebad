#pragma once
// The requests the application makes of the content server, handed to WebManager. The API
// requests are GETs under WebConstants::GATE_DOMAIN() without headers or body; the client
// names itself only in the path (store code, device id, version name, each one path segment,
// percent-encoded where needed). Downloads are GETs of absolute addresses from the server's
// answers into a file. An address WebManager cannot use is refused there, with an error in
// the log; nothing is sent and no observer hears of it. Main thread only.
#include "network/C2S.h"
#include "network/RequestOptions.h"
#include "network/WebRequestState.h"
#include "network/WebStatusCode.h"

#include <cstdint>
#include <string>

namespace VxNetwork {

class C2SPacket {
public:
    // "/cc/terms/terms", C_AGREEMENT.
    static void SendRequest_Agreement();
    // "/cc/terms/privacy", C_PRIVACY.
    static void SendRequest_Privacy();
    // "/cc/version/{version}/{store}/{device id}", C_APPVERSION.
    static void SendRequest_AppVersion();
    // "/cc_data/contents/{store}/{device id}/{version}", C_CONTENTS.
    static void SendRequest_Contents();
    // "/cc_data/songs/{store}/{device id}/{version}", C_SONGS.
    static void SendRequest_Songs();

    // Downloads downloadUrl into filePath; requestId comes back as the response's reqId. An
    // empty downloadUrl is logged ("SendRequest_Download downloadUrl is null!!!!", and likewise
    // for the others) and nothing is sent.
    static void SendRequest_Download(std::int32_t requestId, const std::string& downloadUrl,
                                     const std::string& filePath);  // C_CONTENTS_DOWNLOAD
    static void SendRequest_RecoveryDownload(std::int32_t requestId, const std::string& downloadUrl,
                                             const std::string& filePath);  // C_CONTENTS_RECOVERY_DOWNLOAD
    static void SendRequest_ThumbDownload(std::int32_t requestId, const std::string& downloadUrl,
                                          const std::string& filePath);  // C_THUMB_DOWNLOAD
    static void SendRequest_ResourceDownload(std::int32_t requestId, const std::string& downloadUrl,
                                             const std::string& filePath);  // C_RESOURCE_DOWNLOAD

    // Any other request (WebManager::SendRequest).
    static void SendRequest(const RequestOptions& request);
};

}  // namespace VxNetwork
