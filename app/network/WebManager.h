#pragma once
// The single entry point for talking to the content server and downloading files. Keeps at
// most five requests in flight (the rest wait in arrival order), runs each as a routine on the
// WebInstance host, and, in the frame update after a request has finished, turns it into a
// typed response through the handler of its protocol id and hands that to every observer.
// Progress reports reach the observers at once.
//
// Typed responses: each response class registers itself for its protocol id from its own .cpp
// (see WebPacketRegistration in network/WebPacketRegistry.h); the manager builds its handler
// registry from those at construction.
//
// Main thread only.
#include "network/C2S.h"
#include "network/RequestOptions.h"
#include "network/WebRequestEvent.h"
#include "network/WebRequestManagerBase.h"
#include "network/WebRequestState.h"
#include "network/WebResponseState.h"
#include "network/WebStatusCode.h"

#include "engine/core/AliveToken.h"
#include "engine/core/ObserverList.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VxNetwork {

// One finished request waiting for dispatch.
struct WebResponseData {
    std::shared_ptr<WebRequestState> _requestState;
    ResultArgs _args;
    // Hand the raw state to WebResponseDirectly instead of going through a handler.
    bool _directly = false;
};

class WebManager final : public WebRequestManagerBase {
public:
    // Implemented by every screen or manager that talks to the server. Every observer receives
    // every response and every progress report and filters by the protocol id
    // (result.response->seqId; downloads also by the primary id in result.response->id).
    // An observer that is destroyed is never called again, even by a broadcast under way.
    class WebObserver {
    public:
        virtual ~WebObserver() = default;

        // A finished request that carried no protocol id.
        virtual void WebResponseDirectly(WebStatusCode statusCode, const std::shared_ptr<WebRequestState>& response);
        // The typed response of a finished request; check statusCode against OK before reading.
        virtual void WebResponseHandler(WebStatusCode statusCode, WebResponseState& result) = 0;
        virtual void WebResponseProgress(const std::shared_ptr<WebRequestState>& request,
                                         const ProgressArgs& progressArgs);

    private:
        friend class WebManager;
        engine::AliveToken _alive;  // a copy is a new observer, not registered
    };

    using WebPacketHandlerDelegate =
        std::function<void(WebStatusCode statusCode, const std::shared_ptr<WebRequestState>& reqParam)>;
    // The typed handling of one response class: HandlePacketResponse<T>.
    using PacketReader = void (WebManager::*)(WebStatusCode, const std::shared_ptr<WebRequestState>&);

    // Made on first use; it makes the WebInstance host if needed.
    static WebManager& Instance();
    static bool HasInstance() { return _instance != nullptr; }
    // Shuts the manager down (Destroy) and destroys the host, which stops every routine still
    // running. The next Instance() makes a fresh manager.
    static void Release();

    WebManager();
    ~WebManager() override;

    // Sends a request (see RequestOptions; an absent url means GetURL()); it ends in AddRequest.
    void SendRequest(const RequestOptions& request);

    // The address of a request without its own url: url followed by subUrl ("/" put in front of a
    // non-empty subUrl that lacks it).
    void SetURL(const std::string& url, const std::string& subUrl);
    void SetURL(const std::string& url);
    const std::string& GetURL() const { return _webUrl; }

    // Appends the observer unless it is registered already.
    void RegisterObserver(WebObserver* observer);
    void UnregisterObserver(WebObserver* observer);

    // Promotes waiting requests, then (while the engine's frame loop runs) dispatches every
    // finished request, oldest first, and releases it. An exception from a handler or an
    // observer is logged; the other responses are still dispatched.
    void OnUpdate(float elapsedTime) override;
    // Unsubscribes from the request events, cancels everything and drops the handler registry.
    void Destroy() override;

    // Subscribers of WebRequestParam's two events; sender is the request's state. A result is
    // queued for the next OnUpdate once the engine's frame loop runs (its first frame has
    // begun); before that, as in a tool without frames, it is handed to the observers and
    // released within this call.
    void NotifyResult(const std::shared_ptr<WebRequestState>& sender, const ResultArgs& args);
    void NotifyProgress(const std::shared_ptr<WebRequestState>& sender, const ProgressArgs& args);

    // The handler registered for each protocol id, T being the response class: makes a T, sets
    // its status and request, reads it and lets it hand itself to HandlePacket.
    template <class T>
    void HandlePacketResponse(WebStatusCode statusCode, const std::shared_ptr<WebRequestState>& reqParam) {
        T packet;
        packet.statusCode = statusCode;
        packet.response = reqParam;
        packet.Read(reqParam);
        packet.Handle(*this);
    }
    // Calls WebResponseHandler(pkt.statusCode, pkt) on every observer.
    void HandlePacket(WebResponseState& pkt);

    // Records the response class of a protocol id for every manager made afterwards. A second
    // class for the same id is a programming error (std::logic_error).
    static void RegisterPacketType(C2S seqId, PacketReader reader);

private:
    // One registration: the observer, and whether it still lives (one destroyed without
    // unregistering is never called).
    struct ObserverEntry {
        WebObserver* observer;
        engine::AliveWatch alive;
        friend bool operator==(const ObserverEntry& a, const ObserverEntry& b) { return a.observer == b.observer; }
    };

    static std::map<std::uint32_t, PacketReader>& PacketTypes();
    static bool FrameLoopRunning();

    void InitPatket();
    void NotifyResultUpdate(const std::shared_ptr<WebRequestState>& requestState, const ResultArgs& args);
    // Hands one finished request to the observers (directly or through its handler), catching
    // and logging what they throw, then releases it.
    void Dispatch(const WebResponseData& data);
    template <class Call>
    void Broadcast(Call call);

    // Deleted by Release(); a manager never released is left to the process's end rather than
    // destroyed among the other statics, after the engine it uses.
    static inline WebManager* _instance = nullptr;

    std::map<std::uint32_t, WebPacketHandlerDelegate> _packetHandlerDic;
    std::deque<WebResponseData> _responsePacket;
    engine::ObserverList<ObserverEntry> _webObservers;
    std::string _webUrl;
    WebRequestEvent<ResultArgs>::Subscription _resultSubscription;
    WebRequestEvent<ProgressArgs>::Subscription _progressSubscription;
};

using WebObserver = WebManager::WebObserver;

}  // namespace VxNetwork
