#pragma once
// The base of every typed response, and the operation through which a response hands itself
// to the manager's broadcast.
#include "network/WebRequestState.h"
#include "network/WebStatusCode.h"

#include <memory>

namespace VxNetwork {

class WebManager;

class WebResponseState {
public:
    virtual ~WebResponseState() = default;

    WebStatusCode statusCode = WebStatusCode::CANCELED;
    // The request answered.
    std::shared_ptr<WebRequestState> response;

    // Fills the typed result from the request state. Runs whatever the status, so after a
    // failed request it sees an empty body.
    virtual void Read(const std::shared_ptr<WebRequestState>& response) = 0;
};

class IWebPacketHandler {
public:
    virtual ~IWebPacketHandler() = default;
    // Passes the response to webManager.HandlePacket.
    virtual void Handle(WebManager& webManager) = 0;
};

}  // namespace VxNetwork
