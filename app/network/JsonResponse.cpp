/*
 * Parses the body of a JSON answer into its envelope, hands the response to WebManager and
 * registers the five answer types under their protocol ids.
 */
#include "network/JsonResponse.h"

#include "network/WebManager.h"
#include "network/WebPacketRegistry.h"
#include "network/models/JsonMapper.h"

#include "engine/core/Log.h"

namespace VxNetwork {

template <class Envelope>
void JsonResponse<Envelope>::Read(const std::shared_ptr<WebRequestState>& response) {
    // Cleared first, so an early return or a parse error cannot leave an earlier answer's data.
    result = Envelope{};
    if (!response || !response->Bytes()) return;
    try {
        result = JsonMapper::ToObject<Envelope>(response->Text());
    } catch (const JsonFormatError& error) {
        engine::log::Error("{0}", error.what());
    }
}

template <class Envelope>
void JsonResponse<Envelope>::Handle(WebManager& webManager) {
    webManager.HandlePacket(*this);
}

// The template bodies are in this source file, so each envelope declared extern in the header
// needs its instantiation here, or its users fail to link.
template class JsonResponse<AgreementInfo>;
template class JsonResponse<VersionInfo>;
template class JsonResponse<ContentsInfo>;

namespace {
const WebPacketRegistration<H_AGREEMENT> kAgreement(C2S::C_AGREEMENT);
const WebPacketRegistration<H_PRIVACY> kPrivacy(C2S::C_PRIVACY);
const WebPacketRegistration<H_APP_VERSION> kAppVersion(C2S::C_APPVERSION);
const WebPacketRegistration<H_CONTENTSINFO> kContents(C2S::C_CONTENTS);
const WebPacketRegistration<H_SONGSINFO> kSongs(C2S::C_SONGS);
}  // namespace

}  // namespace VxNetwork
