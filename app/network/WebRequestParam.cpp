/*
 * Runs one web request from Send to at most one reported result. Send starts a routine on the
 * WebInstance host; it builds the engine request for the chosen method, then awaits an inner
 * routine that polls the transfer once a frame. Progress and the result leave through the two
 * static events, with the request's state as sender. The routines hold a shared pointer to the
 * object, but Release can drop the state and the engine request while they are suspended, so the
 * state is checked for null after a wait.
 */
#include "network/WebRequestParam.h"

#include "network/FileDownloadHandler.h"
#include "network/WebConstants.h"
#include "network/WebInstance.h"

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"

#include <exception>
#include <utility>

namespace VxNetwork {
namespace {

// The engine's error texts name a time-out with the lower-case word "timeout".
WebStatusCode StatusOfFailure(const std::string& errorText, bool canceled) {
    // The time-out test comes first and is case-sensitive: a text containing "timeout" gives
    // TIMEOUT even for a canceled request, while any other text gives CANCELED or ERROR according
    // to the flag.
    if (errorText.find("timeout") != std::string::npos) return WebStatusCode::TIMEOUT;
    return canceled ? WebStatusCode::CANCELED : WebStatusCode::ERROR;
}

void CloseFile(engine::net::WebRequest& request) {
    // The cast gives null when the body is held in memory, and the call then does nothing.
    if (auto* handler = dynamic_cast<FileDownloadHandler*>(request.Receiver())) handler->Close();
}

}  // namespace

WebRequestParam::WebRequestParam(C2S seqId, std::int32_t primaryId, const std::string& url, RequestMethod method,
                                 WebHeaders headers, std::string parameter, std::string filePath, std::int32_t offset)
    : _webRequestState(std::make_shared<WebRequestState>()),
      _progressCallback([this](float progress, std::int64_t bytesProcessed, std::int64_t contentLength) {
          ProgressCallback(progress, bytesProcessed, contentLength);
      }),
      _eventCallback([this](const ResultArgs& args) { EventCallback(args); }) {
    Init(seqId, primaryId, url, method, std::move(headers), std::move(parameter), std::move(filePath), offset);
}

WebRequestParam::~WebRequestParam() = default;

void WebRequestParam::Init(C2S seqId, std::int32_t primaryId, const std::string& url, RequestMethod method,
                           WebHeaders headers, std::string parameter, std::string filePath, std::int32_t offset) {
    WebUri uri(url);
    _webRequestState->seqId = seqId;
    _webRequestState->uri = std::move(uri);
    _webRequestState->id = primaryId;
    _webRequestState->filePath = std::move(filePath);
    _offset = offset;
    _method = method;
    _headers = std::move(headers);
    _parameter = std::move(parameter);
    engine::log::Debug("WebRequestParam url: {0}, id: {1}, _offset: {2}, filePath: {3}", url, primaryId, offset,
                      _webRequestState->filePath);
}

// Never destroyed, so that no subscriber outlives its event while the process ends.
WebRequestEvent<ResultArgs>& WebRequestParam::ResultEvent() {
    static auto& event = *new WebRequestEvent<ResultArgs>();
    return event;
}

WebRequestEvent<ProgressArgs>& WebRequestParam::ProgressEvent() {
    static auto& event = *new WebRequestEvent<ProgressArgs>();
    return event;
}

void WebRequestParam::Send() {
    if (_requested) {
        engine::log::Warning("Seq ID {0} is already requested.",
                             static_cast<std::uint32_t>(_webRequestState ? _webRequestState->seqId : kNoProtocolId));
        return;
    }
    SendRequest();
}

bool WebRequestParam::SendRequest() {
    if (!_webRequestState) return false;  // released: nothing left to send
    // Set before the routine starts: should it run at once and report a result, EventCallback
    // clears the flag, and setting it afterwards would wrongly mark the request as in flight.
    _requested = true;
    // shared_from_this needs the object to be owned by a shared_ptr already; the routine's copy
    // then keeps it alive until the routine ends.
    WebInstance::Instance().StartRoutine(_DoRequest(shared_from_this(), _webRequestState->uri.AbsoluteUri()));
    return true;
}

// self and url are taken by value because a coroutine keeps its parameters in its frame; a
// reference could dangle after the first wait.
engine::Routine WebRequestParam::_DoRequest(std::shared_ptr<WebRequestParam> self, std::string url) {
    engine::log::Debug("_DoRequest url: {0}", url);
    engine::Routine inner;
    switch (self->_method) {
        case RequestMethod::GET: inner = self->_DoRequestGet(url, self->_headers); break;
        case RequestMethod::POST: inner = self->_DoRequestPost(url, self->_headers, self->_parameter); break;
        case RequestMethod::DELETE: inner = self->_DoRequestDelete(url, self->_headers); break;
        case RequestMethod::PUT: inner = self->_DoRequestPut(url, self->_headers, self->_parameter); break;
        default: co_return;
    }
    co_await std::move(inner);
    co_await engine::NextFrame();
}

engine::Routine WebRequestParam::_DoRequestGet(const std::string& url, const WebHeaders& headers) {
    return Start(std::make_shared<engine::net::WebRequest>(engine::net::Method::Get, url), headers);
}

engine::Routine WebRequestParam::_DoRequestPost(const std::string& url, const WebHeaders& headers,
                                                const std::string& body) {
    auto request = std::make_shared<engine::net::WebRequest>(engine::net::Method::Post, url);
    if (!body.empty())
        request->SetUploadData(std::vector<std::uint8_t>(body.begin(), body.end()), "application/json; charset=utf-8");
    return Start(std::move(request), headers);
}

engine::Routine WebRequestParam::_DoRequestPut(const std::string& url, const WebHeaders& headers,
                                               const std::string& body) {
    auto request = std::make_shared<engine::net::WebRequest>(engine::net::Method::Put, url);
    // Unlike a POST, a PUT sets its upload data even when the body is empty.
    request->SetUploadData(std::vector<std::uint8_t>(body.begin(), body.end()), "");
    return Start(std::move(request), headers);
}

engine::Routine WebRequestParam::_DoRequestDelete(const std::string& url, const WebHeaders& headers) {
    return Start(std::make_shared<engine::net::WebRequest>(engine::net::Method::Delete, url), headers);
}

engine::Routine WebRequestParam::Start(std::shared_ptr<engine::net::WebRequest> request, const WebHeaders& headers) {
    request->SetTimeout(WebConstants::RequestTimeout());
    SetRequestHeader(*request, headers);
    // Kept beside the routine's own pointer so that Cancel can abort the transfer and Release can
    // close its file.
    _webRequest = request;
    return _DoRequest(shared_from_this(), std::move(request));
}

void WebRequestParam::SetRequestHeader(engine::net::WebRequest& request, const WebHeaders& headers) {
    for (const auto& [name, value] : headers) request.SetRequestHeader(name, value);
}

engine::Routine WebRequestParam::_DoRequest(std::shared_ptr<WebRequestParam> self,
                                            std::shared_ptr<engine::net::WebRequest> request) {
    // Copied up front, since Release may drop the state during a later wait and toFile must keep
    // its answer.
    const std::string filePath = self->_webRequestState ? self->_webRequestState->filePath : std::string();
    const bool toFile = !filePath.empty();
    if (toFile) {
        // A download may take as long as it takes; only answers held in memory time out.
        request->SetTimeout(0);
        request->SetMaxQueuedBytes(FileDownloadHandler::kMaxQueuedBytes);
        // The receiver is attached before Send, so a failure here means that no transfer has
        // begun.
        try {
            request->SetReceiver(std::make_unique<FileDownloadHandler>(
                std::vector<std::uint8_t>(FileDownloadHandler::kBufferSize), filePath, self->_progressCallback,
                self->_offset));
        } catch (const std::exception& error) {
            // Reported like a failed transfer, so the request still gets its one result.
            engine::log::Error("network error:: {0}", error.what());
            self->Report(ResultArgs(WebStatusCode::ERROR, error.what()));
            co_return;
        }
    }
    request->Send();

    while (!request->IsDone()) {
        // Downloads to a file report through the callback given to their handler; reporting here
        // as well would tell observers twice.
        if (!toFile) {
            const float progress = request->Progress();
            const auto received = static_cast<std::int64_t>(request->DownloadedBytes());
            self->ProgressCallback(progress, received, EstimateContentLength(progress, received));
        }
        co_await engine::NextFrame();
    }

    if (request->IsNetworkError() || request->IsHttpError()) {
        const std::string error = request->Error();
        engine::log::Error("network error:: {0}", error);
        // Closed before the report, so a subscriber that reacts to the failure does not find the
        // file still held by this request.
        CloseFile(*request);
        self->Report(ResultArgs(StatusOfFailure(error, self->_canceled), error));
        co_return;
    }
    // Stored before the report because subscribers read the body from the state; a download to a
    // file leaves it unset here.
    if (!toFile && self->_webRequestState) self->_webRequestState->bytes = request->Data();
    self->Report(ResultArgs(WebStatusCode::OK, std::nullopt));
    co_await engine::NextFrame();
}

void WebRequestParam::Report(const ResultArgs& args) {
    // The callback is moved out before it is called, so a second report, even one made from inside
    // the call, finds nothing to run.
    auto callback = std::exchange(_eventCallback, nullptr);
    if (callback) callback(args);
}

void WebRequestParam::ProgressCallback(float progress, std::int64_t bytesProcessed, std::int64_t contentLength) {
    if (!ProgressEvent().HasSubscribers()) return;
    // This copy keeps the state alive for the whole raise, even if a subscriber releases the
    // request.
    const std::shared_ptr<WebRequestState> sender = _webRequestState;
    ProgressEvent().Raise(sender, ProgressArgs(progress, bytesProcessed, contentLength));
}

void WebRequestParam::EventCallback(const ResultArgs& args) {
    // Cleared before the raise because a subscriber may release the request within it: Cancel then
    // returns early instead of aborting a finished transfer and marking its state canceled.
    _requested = false;
    if (!ResultEvent().HasSubscribers()) return;
    // Needed most when no frame loop runs: the manager then dispatches and releases inside this
    // raise, which resets _webRequestState while the subscribers still use the sender.
    const std::shared_ptr<WebRequestState> sender = _webRequestState;
    ResultEvent().Raise(sender, args);
}

void WebRequestParam::Cancel() {
    if (!_requested) return;
    // Null until Start has built the engine request.
    if (_webRequest) _webRequest->Abort();
    if (_webRequestState) _webRequestState->Cancel();
    _requested = false;
}

void WebRequestParam::Release(bool release) {
    Cancel();
    if (!release) {
        // Set after the abort but still in time, as the routine reads it only when it next polls.
        // The state is kept so that the CANCELED result has a sender.
        _canceled = true;
        return;
    }
    engine::log::Debug("WebRequestParam Release!!!!!!!");
    // Closed explicitly because the routine may still share the engine request, in which case the
    // reset below does not destroy the handler.
    if (_webRequest) CloseFile(*_webRequest);
    _webRequest.reset();
    // Observers that kept the shared state can go on using it; a later Send finds none here and
    // starts nothing.
    _webRequestState.reset();
}

}  // namespace VxNetwork
