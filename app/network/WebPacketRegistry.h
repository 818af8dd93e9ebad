#pragma once
// Registers a response class for its protocol id, from the class's own .cpp:
//
//   const VxNetwork::WebPacketRegistration<H_AGREEMENT> kRegistration(VxNetwork::C2S::C_AGREEMENT);
//
// T derives from WebResponseState and IWebPacketHandler and is default-constructible.
#include "network/C2S.h"
#include "network/WebManager.h"

namespace VxNetwork {

template <class T>
class WebPacketRegistration {
public:
    explicit WebPacketRegistration(C2S seqId) {
        WebManager::RegisterPacketType(seqId, &WebManager::HandlePacketResponse<T>);
    }
};

}  // namespace VxNetwork
