/*
 * Keeps requests in an active and a waiting list. AddRequest sends a new request or queues it, and
 * OnUpdate fills the slots that ReleaseWebRequestParam has freed, so an override has to keep
 * calling it. A request whose transfer has ended holds its slot until it is released.
 */
#include "network/WebRequestManagerBase.h"

#include "network/WebConstants.h"
#include "network/WebRequestParam.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace VxNetwork {

WebRequestManagerBase::WebRequestManagerBase() = default;
WebRequestManagerBase::~WebRequestManagerBase() = default;

void WebRequestManagerBase::AddRequest(C2S seqId, std::int32_t primaryId, const std::string& url,
                                       RequestMethod method, const WebHeaders& headers, const std::string& parameter,
                                       const std::string& filePath, std::int32_t offset) {
    // Tests four characters only; WebUri parses the whole address in the request's constructor.
    if (!url.starts_with("http")) {
        engine::log::Error("{0} does not have uri scheme", url);
        return;
    }
    std::shared_ptr<WebRequestParam> request;
    try {
        request = std::make_shared<WebRequestParam>(seqId, primaryId, url, method, headers, parameter, filePath, offset);
    } catch (const std::invalid_argument& error) {
        // An address from a server answer is outside input: refuse it rather than let it fail later.
        engine::log::Error("{0}; the request ({1}) is not sent", error.what(), ToString(seqId));
        return;
    }
    if (_requestList.size() >= static_cast<std::size_t>(WebConstants::MAX_REQUEST)) {
        _requestWaitQueue.push_back(std::move(request));
        return;
    }
    // Listed before it is sent, so a result reported while Send is still running finds the request
    // and can free its slot.
    _requestList.push_back(request);
    request->Send();
}

void WebRequestManagerBase::OnUpdate(float) {
    while (_requestList.size() < static_cast<std::size_t>(WebConstants::MAX_REQUEST) && !_requestWaitQueue.empty()) {
        std::shared_ptr<WebRequestParam> request = std::move(_requestWaitQueue.front());
        _requestWaitQueue.pop_front();
        _requestList.push_back(request);
        request->Send();
    }
}

void WebRequestManagerBase::Destroy() { Cancel(); }

void WebRequestManagerBase::Cancel() {
    const std::vector<std::shared_ptr<WebRequestParam>> active = std::exchange(_requestList, {});
    // An active request keeps its state because its routine still has to report; a waiting one has
    // no routine and is dropped entirely.
    for (const auto& request : active) request->Release(false);
    const std::deque<std::shared_ptr<WebRequestParam>> waiting = std::exchange(_requestWaitQueue, {});
    for (const auto& request : waiting) request->Release(true);
}

void WebRequestManagerBase::CancelRequest(std::int32_t primaryId) {
    for (const std::shared_ptr<WebRequestParam>& request : _requestList) {
        const std::shared_ptr<WebRequestState>& state = request->RequestState();
        // A request without a primary id counts as -1, so CancelRequest(-1) cancels the first of
        // those.
        if ((state ? state->id : -1) == primaryId) {
            request->Release(false);
            return;
        }
    }
}

void WebRequestManagerBase::ReleaseWebRequestParam(const std::shared_ptr<WebRequestState>& requestState) {
    if (!requestState) return;
    const auto found = std::find_if(_requestList.begin(), _requestList.end(),
                                    [&](const auto& request) { return request->RequestState() == requestState; });
    if (found == _requestList.end()) return;
    // Erasing invalidates found and may drop the last other reference, so this pointer keeps the
    // request alive for Release.
    const std::shared_ptr<WebRequestParam> request = *found;
    _requestList.erase(found);
    request->Release(true);
}

}  // namespace VxNetwork
