/*
 * Brings the results and progress of web requests to the registered observers. The constructor
 * subscribes to the two WebRequestParam events and copies the registered packet readers into its
 * own table, so response classes must be registered before the manager is made. While frames run,
 * a result is queued and taken up in OnUpdate, where its reader builds a typed packet that returns
 * through HandlePacket to Broadcast; without frames the same dispatch happens at once. Dispatch
 * ends by releasing the request.
 */
#include "network/WebManager.h"

#include "network/WebInstance.h"
#include "network/WebRequestParam.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace VxNetwork {

void WebManager::WebObserver::WebResponseDirectly(WebStatusCode, const std::shared_ptr<WebRequestState>&) {}
void WebManager::WebObserver::WebResponseProgress(const std::shared_ptr<WebRequestState>&, const ProgressArgs&) {}

WebManager& WebManager::Instance() {
    if (!_instance) _instance = new WebManager();
    return *_instance;
}

void WebManager::Release() {
    if (_instance) {
        _instance->Destroy();
        // The pointer is cleared before the destructor runs, so HasInstance() is already false by
        // then.
        delete std::exchange(_instance, nullptr);
    }
    if (!engine::Engine::TryCurrent()) return;
    // Stopped now rather than with the deferred destroy: no transfer outlives the manager.
    if (WebInstance* host = WebInstance::FindInstance()) host->StopAllRoutines();
    WebInstance::DestroyInstance();
}

WebManager::WebManager() {
    WebInstance::Instance();
    // Both lambdas hold a bare this, so the subscriptions must be gone before the manager is.
    _progressSubscription = WebRequestParam::ProgressEvent().Subscribe(
        [this](const std::shared_ptr<WebRequestState>& sender, const ProgressArgs& args) { NotifyProgress(sender, args); });
    _resultSubscription = WebRequestParam::ResultEvent().Subscribe(
        [this](const std::shared_ptr<WebRequestState>& sender, const ResultArgs& args) { NotifyResult(sender, args); });
    InitPatket();
}

WebManager::~WebManager() {
    WebRequestParam::ProgressEvent().Unsubscribe(_progressSubscription);
    WebRequestParam::ResultEvent().Unsubscribe(_resultSubscription);
}

std::map<std::uint32_t, WebManager::PacketReader>& WebManager::PacketTypes() {
    // Built on the first call, so registrations made by statics of other .cpp files find a ready
    // map whatever the initialization order.
    static std::map<std::uint32_t, PacketReader> types;
    return types;
}

void WebManager::RegisterPacketType(C2S seqId, PacketReader reader) {
    // emplace keeps the first reader and reports false for a second one. Thrown from a
    // namespace-scope registration, the exception ends the process.
    if (!PacketTypes().emplace(static_cast<std::uint32_t>(seqId), reader).second)
        throw std::logic_error("two response classes are registered for protocol id " + ToString(seqId));
}

void WebManager::InitPatket() {
    for (const auto& [seqId, packetReader] : PacketTypes())
        _packetHandlerDic[seqId] = [this, reader = packetReader](WebStatusCode statusCode,
                                                                 const std::shared_ptr<WebRequestState>& reqParam) {
            (this->*reader)(statusCode, reqParam);
        };
}

bool WebManager::FrameLoopRunning() { return engine::Engine::TryCurrent() && engine::Time::FrameCount() > 0; }

void WebManager::SendRequest(const RequestOptions& request) {
    // The fallback address is read now, so a later SetURL does not redirect a request that is
    // still waiting.
    AddRequest(request.seqId, request.primaryId, request.url.value_or(_webUrl), request.method, request.headers,
               request.parameter, request.filePath, request.offset);
}

void WebManager::SetURL(const std::string& url, const std::string& subUrl) {
    // "base" with "a" or "/a" gives "base/a", and an empty subUrl gives "base". The end of url is
    // not examined, so pass it without a trailing slash.
    _webUrl = !subUrl.empty() && subUrl.front() != '/' ? url + "/" + subUrl : url + subUrl;
}

void WebManager::SetURL(const std::string& url) { _webUrl = url; }

void WebManager::RegisterObserver(WebObserver* observer) {
    if (!observer) return;
    // A new observer may have the address of one destroyed without unregistering.
    _webObservers.RemoveIf([](const ObserverEntry& entry) { return !entry.alive; });
    // Entries compare by address alone, so a stale one left in the list would make AddUnique turn
    // the new observer away.
    _webObservers.AddUnique({observer, observer->_alive.Watch()});
}

// An empty watch is enough here, because equality looks only at the address.
void WebManager::UnregisterObserver(WebObserver* observer) { _webObservers.Remove(ObserverEntry{observer, {}}); }

// One unregistered or destroyed while the others are told is skipped: it may be gone.
template <class Call>
void WebManager::Broadcast(Call call) {
    _webObservers.RemoveIf([](const ObserverEntry& entry) { return !entry.alive; });
    _webObservers.Notify([&](const ObserverEntry& entry) {
        if (entry.alive) call(*entry.observer);
    });
}

void WebManager::OnUpdate(float elapsedTime) {
    WebRequestManagerBase::OnUpdate(elapsedTime);
    if (!FrameLoopRunning()) return;
    while (!_responsePacket.empty()) {
        // Taken off the queue before dispatch, so a result queued while observers run is appended
        // behind it and handled by this same loop.
        const WebResponseData data = std::move(_responsePacket.front());
        _responsePacket.pop_front();
        Dispatch(data);
    }
}

void WebManager::Dispatch(const WebResponseData& data) {
    const std::shared_ptr<WebRequestState>& state = data._requestState;
    const auto logFailure = [&](std::string_view what) {
        engine::log::Error("packet handler read exception - protocol ID :{0}", ToString(state->seqId));
        engine::log::Error("{0}", what);
    };
    try {
        if (data._directly) {
            Broadcast([&](WebObserver& observer) { observer.WebResponseDirectly(data._args.statusCode, state); });
        } else {
            // Looked up again because Destroy() may have emptied the table since the result was
            // queued; then no observer is told and the request is only released.
            const auto handler = _packetHandlerDic.find(static_cast<std::uint32_t>(state->seqId));
            if (handler != _packetHandlerDic.end()) handler->second(data._args.statusCode, state);
        }
    } catch (const std::exception& error) {
        logFailure(error.what());
    } catch (...) {
        logFailure("an exception that is not a std::exception");
    }
    // Reached after success and failure alike, which is why both catch clauses swallow the
    // exception: a request left unreleased would keep occupying one of the MAX_REQUEST slots.
    ReleaseWebRequestParam(state);
}

void WebManager::Destroy() {
    // Unsubscribed before Cancel(), so the CANCELED results that follow no longer reach this
    // manager.
    WebRequestParam::ProgressEvent().Unsubscribe(std::exchange(_progressSubscription, {}));
    WebRequestParam::ResultEvent().Unsubscribe(std::exchange(_resultSubscription, {}));
    Cancel();
    _packetHandlerDic.clear();
}

void WebManager::NotifyResult(const std::shared_ptr<WebRequestState>& sender, const ResultArgs& args) {
    NotifyResultUpdate(sender, args);
}

void WebManager::NotifyResultUpdate(const std::shared_ptr<WebRequestState>& requestState, const ResultArgs& args) {
    if (!requestState) {
        engine::log::Error("WebManager NotifyResult _request is null.");
        return;
    }
    engine::log::Debug("{0}, {1}, {2}", requestState->uri.OriginalString(), ToString(args.statusCode),
                      requestState->Text());
    WebResponseData data{requestState, args, false};
    if (requestState->seqId == kNoProtocolId) {
        data._directly = true;
    } else if (!_packetHandlerDic.contains(static_cast<std::uint32_t>(requestState->seqId))) {
        engine::log::Error("{0} sequence is not found packet handler", ToString(requestState->seqId));
        // Observers hear nothing of this result, but the request must still give up its slot.
        ReleaseWebRequestParam(requestState);
        return;
    }
    // Without a frame loop nothing would drain the queue: deliver now.
    if (FrameLoopRunning())
        _responsePacket.push_back(std::move(data));
    else
        Dispatch(data);
}

void WebManager::NotifyProgress(const std::shared_ptr<WebRequestState>& sender, const ProgressArgs& args) {
    // A throwing observer must not break the transfer that reports: it is logged and skipped.
    Broadcast([&](WebObserver& observer) {
        try {
            observer.WebResponseProgress(sender, args);
        } catch (const std::exception& error) {
            engine::log::Error("web response progress exception - protocol ID :{0}",
                               sender ? ToString(sender->seqId) : std::string("none"));
            engine::log::Error("{0}", error.what());
        }
    });
}

// Last step of the typed path, called from the packet's Handle. pkt is a local of
// HandlePacketResponse, so an observer must not keep a reference to it after returning.
void WebManager::HandlePacket(WebResponseState& pkt) {
    Broadcast([&](WebObserver& observer) { observer.WebResponseHandler(pkt.statusCode, pkt); });
}

}  // namespace VxNetwork
