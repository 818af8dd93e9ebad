#pragma once
// The typed responses of the five JSON answers. Read maps the body onto the envelope: a body
// that is not JSON logs the parser's message as an error and leaves the empty envelope (status
// OK, no result), so observers of an OK response must still check that result.result is there.
// A request without a body (a failed one) leaves the empty envelope without a log.
#include "network/WebResponseState.h"
#include "network/models/AgreementInfo.h"
#include "network/models/ContentsInfo.h"
#include "network/models/VersionInfo.h"

#include <memory>

namespace VxNetwork {

template <class Envelope>
class JsonResponse : public WebResponseState, public IWebPacketHandler {
public:
    Envelope result;

    void Read(const std::shared_ptr<WebRequestState>& response) override;
    void Handle(WebManager& webManager) override;
};

extern template class JsonResponse<AgreementInfo>;
extern template class JsonResponse<VersionInfo>;
extern template class JsonResponse<ContentsInfo>;

// C_AGREEMENT
class H_AGREEMENT final : public JsonResponse<AgreementInfo> {};
// C_PRIVACY
class H_PRIVACY final : public JsonResponse<AgreementInfo> {};
// C_APPVERSION
class H_APP_VERSION final : public JsonResponse<VersionInfo> {};
// C_CONTENTS
class H_CONTENTSINFO final : public JsonResponse<ContentsInfo> {};
// C_SONGS
class H_SONGSINFO final : public JsonResponse<ContentsInfo> {};

}  // namespace VxNetwork
