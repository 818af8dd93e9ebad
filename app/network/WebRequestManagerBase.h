#pragma once
// The request slots: at most WebConstants::MAX_REQUEST requests in flight, the rest waiting in
// arrival order. Main thread only.
#include "network/C2S.h"
#include "network/WebRequestState.h"
#include "network/WebStatusCode.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace VxNetwork {

class WebRequestParam;

class WebRequestManagerBase {
public:
    WebRequestManagerBase();
    virtual ~WebRequestManagerBase();
    WebRequestManagerBase(const WebRequestManagerBase&) = delete;
    WebRequestManagerBase& operator=(const WebRequestManagerBase&) = delete;

    // Moves waiting requests into free slots and sends them. elapsedTime is not used.
    virtual void OnUpdate(float elapsedTime);
    // Cancels everything (see Cancel).
    virtual void Destroy();
    // Cancels every active request (each still reports CANCELED later), empties the active
    // list and discards every waiting request.
    virtual void Cancel();
    // Cancels the first active request whose primary id is primaryId; it stays active until its
    // CANCELED result has been dispatched. Waiting requests are not searched.
    virtual void CancelRequest(std::int32_t primaryId);

    std::size_t ActiveCount() const { return _requestList.size(); }
    std::size_t WaitingCount() const { return _requestWaitQueue.size(); }

protected:
    // Refuses (with an error in the log) a url that is not an absolute http or https address;
    // otherwise sends the request at once when a slot is free, else queues it.
    void AddRequest(C2S seqId, std::int32_t primaryId, const std::string& url, RequestMethod method,
                    const WebHeaders& headers, const std::string& parameter, const std::string& filePath,
                    std::int32_t offset);
    // Releases the active request whose state is that very object and frees its slot; a
    // request that is not active is ignored.
    void ReleaseWebRequestParam(const std::shared_ptr<WebRequestState>& requestState);

    std::vector<std::shared_ptr<WebRequestParam>> _requestList;
    std::deque<std::shared_ptr<WebRequestParam>> _requestWaitQueue;
};

}  // namespace VxNetwork
