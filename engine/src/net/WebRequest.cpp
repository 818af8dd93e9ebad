/*
 * Drives a web request from the main thread: it collects the settings, starts a transfer on the
 * network thread and passes the results on frame by frame. Send checks the address, creates the
 * Transfer and adds a pump that calls Deliver in each network phase. Deliver takes what arrived,
 * hands the blocks to the receiver and finishes once the outcome is known and nothing is pending.
 * A request without a receiver gets its whole body in memory at the end. The stage only moves
 * forward, to Done at the latest, and settings can change only before Send.
 */
#include "engine/net/WebRequest.h"

#include "ErrorText.h"
#include "NetworkThread.h"
#include "Transfer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <optional>
#include <exception>

namespace engine::net {

using detail::Outcome;
using detail::Taken;
using detail::Transfer;
namespace network_thread = detail::network_thread;

namespace {

// Accepts the bytes 0x21 to 0x7e except ':'. The cast matters where char is signed: bytes from
// 0x80 up would otherwise compare as negative.
bool ValidHeaderName(std::string_view name) {
    return !name.empty() && std::ranges::all_of(name, [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte < 0x7f && c != ':';
    });
}

bool ValidHeaderValue(std::string_view value) {
    // A line break would end the header and start another one, and a NUL would cut the line short
    // when it is passed on as a C string. An empty value passes.
    return std::ranges::none_of(value, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// How long the requests of one frame may keep handing blocks to their receivers.
constexpr std::chrono::milliseconds kDeliveryBudget{12};

std::chrono::steady_clock::time_point FrameDeliveryStart() {
    // The start is shared by all requests, so the budget counts per frame and not per request: if
    // the first takes 10 of the 12 ms, the next has 2 left. The statics have no lock; call this
    // from the main thread only.
    static std::int64_t frame = -1;
    static std::chrono::steady_clock::time_point start;
    if (Time::FrameCount() != frame) {
        frame = Time::FrameCount();
        start = std::chrono::steady_clock::now();
    }
    return start;
}

}  // namespace

// Shared ownership lets the pump hold a weak reference and lock it during a delivery, so the state
// survives a callback that destroys its WebRequest.
struct WebRequest::Impl : std::enable_shared_from_this<Impl> {
    // Running implies that `transfer` is set. Abort or a failed Send goes from Created straight to
    // Done.
    enum class Stage { Created, Running, Done };

    detail::RequestOptions options;
    std::unique_ptr<DownloadReceiver> receiver;
    std::shared_ptr<Transfer> transfer;
    Stage stage = Stage::Created;

    // Keeps ReceiveContentLength to a single call per request.
    bool announced = false;
    std::uint64_t delivered = 0;
    std::int64_t contentLength = -1;
    long responseCode = 0;
    detail::Headers responseHeaders;
    bool networkError = false;
    bool httpError = false;
    std::string error;
    std::vector<std::uint8_t> body;
    // Taken from the transfer and not yet handed to the receiver (the transfer still counts
    // them as held); the front block is handed from pendingOffset on.
    std::deque<std::vector<std::uint8_t>> pending;
    std::size_t pendingOffset = 0;
    // How the transfer ended, applied once everything before it has been handed.
    std::optional<Outcome> outcome;

    bool Editable() const {
        if (stage == Stage::Created) return true;
        log::Warning("The web request to {0} is already sent; its settings can no longer change", detail::Printable(options.url));
        return false;
    }

    void Send();
    void Deliver();
    // This, HandPending and Hand answer false once the request has left Running; the caller must
    // then return without delivering more.
    bool TakeArrived();
    bool HandPending(std::chrono::steady_clock::time_point deadline);
    bool Hand(const std::uint8_t* data, std::size_t length);
    void Finish();
    void Fail(std::string_view text);
    void Stop(std::string_view text);
};

// Ends the request without calling CompleteContent. httpError is cleared so that the two error
// flags are never set together.
void WebRequest::Impl::Fail(std::string_view text) {
    stage = Stage::Done;
    networkError = true;
    httpError = false;
    error = std::string(text);
}

void WebRequest::Impl::Stop(std::string_view text) {
    if (stage == Stage::Running) {
        // Cancel comes first: it makes callbacks already running on the network thread refuse
        // further data, even before Abort takes the transfer off. A request not yet sent has no
        // transfer, so it is only marked as failed.
        transfer->Cancel();
        network_thread::Abort(transfer);
    }
    Fail(text);
}

void WebRequest::Impl::Send() {
    if (stage != Stage::Created) {
        log::Warning("The web request to {0} is sent only once; this Send is ignored", detail::Printable(options.url));
        return;
    }
    std::string problem;
    std::optional<std::string> address = detail::CheckUrl(options.url, problem);
    // Send reports nothing itself; after any of these failures the request is already done and
    // Error holds the text.
    if (!address) return Fail(problem);
    Engine* engine = Engine::TryCurrent();
    if (!engine) return Fail("No engine is running: web requests are delivered in the frame's network step");

    // The transfer gets its own copy, upload included, so Url keeps answering the address as the
    // caller wrote it.
    detail::RequestOptions wire = options;
    wire.url = *address;
    wire.streaming = receiver != nullptr;
    // Blocks of the buffer's size let HandPending swap a full block in instead of copying it.
    if (receiver && !receiver->buffer_.empty()) wire.blockBytes = receiver->buffer_.size();
    transfer = Transfer::Create(std::move(wire), problem);
    if (!transfer) return Fail(problem);
    // Must be set before the pump first runs, since a pump that finds any other stage removes
    // itself.
    stage = Stage::Running;

    // The pump lives in the engine it was added to and takes itself out once the request is
    // finished or gone.
    auto pumpId = std::make_shared<PumpId>();
    *pumpId = engine->AddPump(FramePhase::Network, [weak = weak_from_this(), pumpId] {
        // The lock keeps the state alive for the whole delivery. The pump's id is shared through a
        // pointer because it is known only after AddPump has returned, when this lambda already
        // exists.
        std::shared_ptr<Impl> self = weak.lock();
        if (self && self->stage == Stage::Running) self->Deliver();
        // The stage is read again because Deliver may just have ended the request.
        if (!self || self->stage != Stage::Running) Engine::Current().RemovePump(*pumpId);
    });
    network_thread::Add(transfer);
}

void WebRequest::Impl::Deliver() {
    // Each frame hands over what the transfer holds and, within the frame's budget, what
    // arrives meanwhile; what the budget leaves waits for the next frame, so neither the frame
    // nor the transfer waits long for the other.
    const auto deadline = FrameDeliveryStart() + kDeliveryBudget;
    // The body runs once even when the budget is already spent, so a late request still makes
    // progress. With `pending` empty, held bytes can only be ones still queued in the transfer;
    // without a receiver nothing is ever held, and one pass is enough.
    do {
        if (!TakeArrived()) return;
        // A failed request drops the blocks still pending; the receiver does not see them.
        if (outcome && (outcome->networkError || outcome->httpError)) return Finish();
        if (receiver && !HandPending(deadline)) return;
        // Waiting for `pending` to empty puts CompleteContent after the last byte.
        if (pending.empty() && outcome) return Finish();
    } while (pending.empty() && transfer->HeldBytes() > 0 && std::chrono::steady_clock::now() < deadline);
}

bool WebRequest::Impl::TakeArrived() {
    Taken taken = transfer->Take();
    // Read before the head, because the check below needs to know whether the transfer has failed.
    // While blocks are pending a streaming request meets the same outcome in several frames, with
    // an empty body each time; an in-memory one finishes in the same pass, so its body is not
    // overwritten.
    if (taken.outcome) {
        outcome = std::move(taken.outcome);
        body = std::move(taken.body);
    }
    if (taken.head) {
        responseCode = taken.head->code;
        responseHeaders = std::move(taken.head->headers);
        contentLength = taken.head->contentLength;
        const bool failed = outcome && (outcome->networkError || outcome->httpError);
        // Code 0 means no answer arrived. A HEAD answer may state a length although no body comes,
        // and error bodies are not given to the receiver.
        const bool bodyFollows = responseCode > 0 && responseCode < 400 && options.method != Method::Head && !failed;
        if (receiver && bodyFollows && !announced) {
            announced = true;
            try {
                receiver->ReceiveContentLength(contentLength);
            } catch (const std::exception& thrown) {
                log::Error("The receiver of the web request to {0} threw: {1}; the transfer stops",
                           detail::Printable(options.url), thrown.what());
                Stop(detail::kStoppedText);
                return false;
            }
            if (stage != Stage::Running) return false;  // aborted or released from inside the callback
        }
    }
    // Queued only after the announcement above, so the receiver knows the length before it gets
    // any data.
    for (auto& block : taken.blocks) pending.push_back(std::move(block));
    return true;
}

bool WebRequest::Impl::HandPending(std::chrono::steady_clock::time_point deadline) {
    std::vector<std::uint8_t>& buffer = receiver->buffer_;
    while (!pending.empty()) {
        // Without a buffer of its own the receiver is given each block directly. The block is
        // moved out and popped first, so `pending` is already right if the callback ends the
        // request.
        if (buffer.empty()) {
            std::vector<std::uint8_t> block = std::move(pending.front());
            pending.pop_front();
            if (!Hand(block.data(), block.size())) return false;
        } else if (pendingOffset == 0 && pending.front().size() == buffer.size()) {
            // A full block becomes the receiver's buffer; the old buffer's memory goes with the block.
            std::swap(buffer, pending.front());
            pending.pop_front();
            if (!Hand(buffer.data(), buffer.size())) return false;
        } else {
            // Repacks blocks that do not match the buffer. With a buffer of 100 and blocks of 60
            // and 60, the first round copies 60 + 40 and leaves pendingOffset at 40; the second
            // hands over the remaining 20.
            std::size_t fill = 0;
            while (fill < buffer.size() && !pending.empty()) {
                std::vector<std::uint8_t>& front = pending.front();
                std::size_t count = std::min(buffer.size() - fill, front.size() - pendingOffset);
                std::memcpy(buffer.data() + fill, front.data() + pendingOffset, count);
                fill += count;
                pendingOffset += count;
                if (pendingOffset == front.size()) {
                    pending.pop_front();
                    pendingOffset = 0;
                }
            }
            // The buffer may be only partly filled: it is handed over as soon as the blocks run
            // out, and the receiver must go by the length.
            if (!Hand(buffer.data(), fill)) return false;
        }
        // At least one block per request and frame, so no request starves another.
        if (std::chrono::steady_clock::now() >= deadline) break;
    }
    // Also reached when the deadline left blocks behind; Deliver tells the two cases apart by
    // looking at `pending`.
    return true;
}

bool WebRequest::Impl::Hand(const std::uint8_t* data, std::size_t length) {
    // Counted before the call, so DownloadedBytes read inside the callback includes this piece.
    // Handed comes after it, so bytes being processed still count against the queue's bound.
    delivered += length;
    bool more = false;
    try {
        more = receiver->ReceiveData(data, static_cast<int>(length));
    } catch (const std::exception& thrown) {
        log::Error("The receiver of the web request to {0} threw: {1}; the transfer stops", detail::Printable(options.url),
                   thrown.what());
        Stop(detail::kStoppedText);
        return false;
    }
    if (stage != Stage::Running) return false;  // aborted or released from inside the callback
    // A receiver that wants no more ends the request as a network error, not as a success.
    if (!more) {
        Stop(detail::kStoppedText);
        return false;
    }
    // The bytes the receiver has taken make room for the transfer at once.
    if (transfer->Handed(length)) network_thread::Resume(transfer);
    return true;
}

void WebRequest::Impl::Finish() {
    // Set before the receiver is called, so inside CompleteContent the request already reads as
    // done and destroying it there stops nothing.
    stage = Stage::Done;
    networkError = outcome->networkError;
    httpError = outcome->httpError;
    error = std::move(outcome->error);
    pending.clear();
    const bool failed = networkError || httpError;
    // A transfer that broke off may have left part of a body; Data then answers nothing.
    if (failed) body.clear();
    if (!receiver || failed) return;
    // The outcome is settled by now: an exception is logged and leaves the request's error flags
    // as they are.
    try {
        receiver->CompleteContent();
    } catch (const std::exception& thrown) {
        log::Error("The receiver of the web request to {0} threw when completing: {1}", detail::Printable(options.url),
                   thrown.what());
    }
}

WebRequest::WebRequest(Method method, std::string url) : impl_(std::make_shared<Impl>()) {
    // The address is stored unchecked; a bad one shows up as a failed request after Send.
    impl_->options.method = method;
    impl_->options.url = std::move(url);
}

WebRequest::~WebRequest() {
    // A receiver callback may be running (it released its own request): the pump keeps the
    // state alive until it returns, and nothing more is delivered.
    if (impl_->stage == Impl::Stage::Running) impl_->Stop(detail::kAbortedText);
}

void WebRequest::SetTimeout(int seconds) {
    // Negative values become 0, which libcurl takes as no time limit.
    if (impl_->Editable()) impl_->options.timeoutSeconds = std::max(0, seconds);
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    if (!impl_->Editable()) return;
    if (!ValidHeaderName(name) || !ValidHeaderValue(value)) {
        log::Error("The request header \"{0}\" is refused: a header name is one word without ':' and neither name nor "
                   "value may hold a line break or NUL",
                   detail::Printable(name));
        return;
    }
    auto& headers = impl_->options.headers;
    // Names are compared without case, so setting "accept" after "Accept" replaces the value but
    // keeps the first spelling and position.
    auto same = std::ranges::find_if(headers, [&](const auto& header) { return text::EqualsIgnoringCase(header.first, name); });
    if (same != headers.end())
        same->second = std::string(value);
    else
        headers.emplace_back(std::string(name), std::string(value));
}

void WebRequest::SetUploadData(std::vector<std::uint8_t> bytes, std::string contentType) {
    if (!impl_->Editable()) return;
    if (!ValidHeaderValue(contentType)) {
        log::Error("The upload's content type is refused: it may not hold a line break or NUL");
        return;
    }
    // A flag of its own, so that an empty upload still counts as one and carries its content type.
    impl_->options.hasUpload = true;
    impl_->options.upload = std::move(bytes);
    impl_->options.contentType = std::move(contentType);
}

void WebRequest::SetReceiver(std::unique_ptr<DownloadReceiver> receiver) {
    // With a null receiver the body is collected in memory. If the change is refused, the receiver
    // passed in is destroyed on return.
    if (impl_->Editable()) impl_->receiver = std::move(receiver);
}

// The request keeps ownership; the pointer ends with the request or when SetReceiver replaces the
// receiver.
DownloadReceiver* WebRequest::Receiver() const { return impl_->receiver.get(); }

void WebRequest::SetMaxQueuedBytes(std::size_t bytes) {
    // A bound of 1 still works: the transfer then accepts a chunk only while nothing is held.
    if (impl_->Editable()) impl_->options.maxQueuedBytes = std::max<std::size_t>(bytes, 1);
}

void WebRequest::Send() { impl_->Send(); }

void WebRequest::Abort() {
    // A finished request keeps its result. One aborted before Send is done too, and a later Send
    // is ignored with a warning.
    if (impl_->stage != Impl::Stage::Done) impl_->Stop(detail::kAbortedText);
}

bool WebRequest::IsDone() const { return impl_->stage == Impl::Stage::Done; }

float WebRequest::Progress() const {
    const Impl& impl = *impl_;
    if (impl.receiver) return impl.receiver->GetProgress();
    if (impl.stage == Impl::Stage::Done && !impl.networkError && !impl.httpError) return 1;
    // The length is -1 while unknown and 0 for an empty body; both answer 0 here and keep the
    // division below valid. 500000 bytes of 2000000 give 0.25.
    if (impl.contentLength <= 0 || !impl.transfer) return 0;
    return std::min(1.0f, static_cast<float>(impl.transfer->ReceivedBytes()) / static_cast<float>(impl.contentLength));
}

std::uint64_t WebRequest::DownloadedBytes() const {
    // With a receiver this counts bytes handed over, not those still queued. Without one it
    // follows the transfer until the end and is 0 after a failure, as no body is kept.
    if (impl_->receiver) return impl_->delivered;
    if (impl_->stage == Impl::Stage::Done) return impl_->body.size();
    return impl_->transfer ? impl_->transfer->ReceivedBytes() : 0;
}

bool WebRequest::IsNetworkError() const { return impl_->networkError; }
bool WebRequest::IsHttpError() const { return impl_->httpError; }
long WebRequest::ResponseCode() const { return impl_->responseCode; }
const std::string& WebRequest::Error() const { return impl_->error; }

const std::vector<std::pair<std::string, std::string>>& WebRequest::ResponseHeaders() const {
    return impl_->responseHeaders;
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
    const auto& headers = impl_->responseHeaders;
    // Searched from the back, so the last of several headers with the same name wins. A missing
    // header and an empty one both answer "".
    auto last = std::find_if(headers.rbegin(), headers.rend(), [&](const auto& header) { return text::EqualsIgnoringCase(header.first, name); });
    return last == headers.rend() ? std::string() : last->second;
}

std::vector<std::uint8_t> WebRequest::Data() const {
    // A copy each time; without a receiver it is empty until the request is done.
    return impl_->receiver ? impl_->receiver->GetData() : impl_->body;
}

// The transfer is kept after the end, so both figures can still be read then.
std::size_t WebRequest::QueuedBytes() const { return impl_->transfer ? impl_->transfer->HeldBytes() : 0; }
std::size_t WebRequest::PeakQueuedBytes() const { return impl_->transfer ? impl_->transfer->PeakHeldBytes() : 0; }

Method WebRequest::GetMethod() const { return impl_->options.method; }
const std::string& WebRequest::Url() const { return impl_->options.url; }

void StopNetworkThread() { network_thread::Stop(); }

}  // namespace engine::net
