#pragma once
// The typed responses of the four download answers: the request's primary id and, for a body
// held in memory, the body (none for a download into a file).
#include "network/WebResponseState.h"
#include "network/models/ContentsDownload.h"

#include <memory>

namespace VxNetwork {

class DownloadResponse : public WebResponseState, public IWebPacketHandler {
public:
    ContentsDownload result;

    void Read(const std::shared_ptr<WebRequestState>& response) override;
    void Handle(WebManager& webManager) override;
};

// C_CONTENTS_DOWNLOAD
class H_CONTENTSDOWNLOAD final : public DownloadResponse {};
// C_CONTENTS_RECOVERY_DOWNLOAD
class H_CONTENTSRECOVERYDOWNLOAD final : public DownloadResponse {};
// C_THUMB_DOWNLOAD
class H_THUMBDOWNLOAD final : public DownloadResponse {};
// C_RESOURCE_DOWNLOAD
class H_RESOURCEDOWNLOAD final : public DownloadResponse {};

}  // namespace VxNetwork
