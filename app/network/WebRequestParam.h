#pragma once
// One HTTP request from the moment the manager accepts it until the manager releases it. Its
// transfer runs as a routine on the WebInstance host; progress and the one result are reported
// through two process-wide events, with the request's state as sender. The routine keeps the
// request alive until it ends, so a request may be let go of while its transfer still runs.
// Main thread only.
#include "network/C2S.h"
#include "network/WebRequestEvent.h"
#include "network/WebRequestState.h"
#include "network/WebStatusCode.h"

#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine::net {
class WebRequest;
}

namespace VxNetwork {

class WebRequestParam : public std::enable_shared_from_this<WebRequestParam> {
public:
    // Parses url into the state; throws std::invalid_argument for an unusable address.
    WebRequestParam(C2S seqId, std::int32_t primaryId, const std::string& url, RequestMethod method,
                    WebHeaders headers, std::string parameter, std::string filePath, std::int32_t offset);
    ~WebRequestParam();
    WebRequestParam(const WebRequestParam&) = delete;
    WebRequestParam& operator=(const WebRequestParam&) = delete;

    void Init(C2S seqId, std::int32_t primaryId, const std::string& url, RequestMethod method, WebHeaders headers,
              std::string parameter, std::string filePath, std::int32_t offset);

    // Starts the transfer; a request already running is only warned about. The request must be
    // owned by a shared_ptr.
    void Send();
    // Aborts a running transfer; its routine then reports in a later frame (CANCELED once
    // Release(false) has marked the request, else ERROR). No effect on a request not running.
    void Cancel();
    // Cancels, then either drops the state and the engine request (true: the request is
    // finished with) or marks the request cancelled (false: the abort reports CANCELED).
    void Release(bool release);

    // None once released.
    const std::shared_ptr<WebRequestState>& RequestState() const { return _webRequestState; }
    bool IsRequested() const { return _requested; }

    // Called by the transfer to report progress and completion.
    void ProgressCallback(float progress, std::int64_t bytesProcessed, std::int64_t contentLength);
    void EventCallback(const ResultArgs& args);

    static WebRequestEvent<ResultArgs>& ResultEvent();
    static WebRequestEvent<ProgressArgs>& ProgressEvent();

private:
    bool SendRequest();
    // The outer routine: builds the engine request by method, runs the inner routine to its
    // end, then waits one more frame.
    static engine::Routine _DoRequest(std::shared_ptr<WebRequestParam> self, std::string url);
    // The inner routine: attaches the receiver, sends, reports progress each frame, and reports
    // the result once when the transfer is done.
    static engine::Routine _DoRequest(std::shared_ptr<WebRequestParam> self,
                                      std::shared_ptr<engine::net::WebRequest> request);
    // Each builds the engine request for one method and answers its inner routine.
    engine::Routine _DoRequestGet(const std::string& url, const WebHeaders& headers);
    engine::Routine _DoRequestPost(const std::string& url, const WebHeaders& headers, const std::string& body);
    engine::Routine _DoRequestPut(const std::string& url, const WebHeaders& headers, const std::string& body);
    engine::Routine _DoRequestDelete(const std::string& url, const WebHeaders& headers);
    engine::Routine Start(std::shared_ptr<engine::net::WebRequest> request, const WebHeaders& headers);
    static void SetRequestHeader(engine::net::WebRequest& request, const WebHeaders& headers);
    // Reports the result through _eventCallback, which is dropped first: at most one report.
    void Report(const ResultArgs& args);

    std::shared_ptr<WebRequestState> _webRequestState;
    std::shared_ptr<engine::net::WebRequest> _webRequest;
    std::int32_t _offset = 0;
    RequestMethod _method = RequestMethod::GET;
    WebHeaders _headers;
    std::string _parameter;
    bool _requested = false;
    bool _canceled = false;
    std::function<void(float, std::int64_t, std::int64_t)> _progressCallback;
    std::function<void(const ResultArgs&)> _eventCallback;
};

}  // namespace VxNetwork
