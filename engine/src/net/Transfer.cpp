/*
 * Sets up one libcurl easy handle from a request's options and gathers what the transfer yields.
 * libcurl calls OnHeader and OnWrite on the transfer's thread: the status line is kept, and the
 * first body chunk, or the end when there is no body, fixes the head. Body bytes go either into
 * one growing buffer or into a bounded queue of blocks that pauses the transfer when full. Finish
 * or FinishWith then records how it ended, once. The main thread collects all this with Take, and
 * for streaming must report consumed bytes through Handed, or the queue stays full.
 */
#include "Transfer.h"

#include "CurlGlobal.h"
#include "ErrorText.h"
#include "engine/core/Text.h"
#include "engine/net/Url.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace engine::net::detail {

std::optional<std::string> CheckUrl(const std::string& url, std::string& error) {
    // Addresses from servers may carry spaces or non-ASCII characters in their path; those are
    // percent-encoded rather than refused.
    UrlProblem problem = UrlProblem::None;
    std::optional<Url> parsed = ParseUrl(url, problem);
    if (!parsed) {
        error = "Malformed URL: " + Printable(url);
        return std::nullopt;
    }
    // ParseUrl also accepts schemes libcurl cannot fetch, so the limit to web addresses is made
    // here.
    if (parsed->scheme != "http" && parsed->scheme != "https") {
        error = "Unsupported URL scheme (http and https only): " + Printable(url);
        return std::nullopt;
    }
    return std::move(parsed->text);
}

std::shared_ptr<Transfer> Transfer::Create(RequestOptions options, std::string& error) {
    InitCurlOnce();
    std::shared_ptr<Transfer> transfer(new Transfer(std::move(options)));
    // On failure the shared_ptr is the only owner, so returning frees whatever Configure had built
    // up to then.
    if (!transfer->Configure(error)) return nullptr;
    return transfer;
}

Transfer::Transfer(RequestOptions options) : options_(std::move(options)) {}

Transfer::~Transfer() {
    // The handle goes first: libcurl keeps only a pointer to the header list, so the list must
    // outlive it.
    if (easy_) curl_easy_cleanup(easy_);
    curl_slist_free_all(headerList_);
}

bool Transfer::Configure(std::string& error) {
    easy_ = curl_easy_init();
    if (!easy_) {
        error = "Network error: the HTTP client could not be set up";
        return false;
    }
    CURLcode result = CURLE_OK;
    // The first failing option sticks in `result` and turns the later calls into no-ops, so one
    // check at the end covers them all. Values reach a variadic function unconverted, which is why
    // numbers are passed as long or curl_off_t.
    auto set = [&](CURLoption option, auto value) {
        if (result == CURLE_OK) result = curl_easy_setopt(easy_, option, value);
    };
    set(CURLOPT_URL, options_.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 10L);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_ERRORBUFFER, errorBuffer_);
    set(CURLOPT_TIMEOUT, static_cast<long>(std::max(0, options_.timeoutSeconds)));
    set(CURLOPT_WRITEFUNCTION, &Transfer::OnWrite);
    set(CURLOPT_WRITEDATA, this);
    set(CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    set(CURLOPT_HEADERDATA, this);
    if (options_.streaming) set(CURLOPT_BUFFERSIZE, kReceiveChunkBytes);

    // POST and PUT count as sending a body even without an upload, so they announce a length of 0.
    // GET and DELETE send one only when an upload was set.
    const bool sendsBody = options_.hasUpload || options_.method == Method::Post || options_.method == Method::Put;
    switch (options_.method) {
        case Method::Get: set(CURLOPT_HTTPGET, 1L); break;
        case Method::Head: set(CURLOPT_NOBODY, 1L); break;
        case Method::Post: set(CURLOPT_POST, 1L); break;
        case Method::Put: set(CURLOPT_CUSTOMREQUEST, "PUT"); break;
        case Method::Delete: set(CURLOPT_CUSTOMREQUEST, "DELETE"); break;
    }
    if (sendsBody && options_.method != Method::Head) {
        // Setting post fields turns the request into a POST, so GET must be named explicitly; PUT
        // and DELETE already are, and HEAD stays out of this branch. libcurl does not copy the
        // bytes: they live in options_, which is const and lasts as long as the handle. The
        // explicit size lets the body contain zero bytes.
        if (options_.method == Method::Get) set(CURLOPT_CUSTOMREQUEST, "GET");
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options_.upload.size()));
        set(CURLOPT_POSTFIELDS, options_.upload.empty() ? "" : reinterpret_cast<const char*>(options_.upload.data()));
    }

    // No "Expect: 100-continue" round trip for large bodies; no content type but the caller's.
    std::vector<std::string> lines{"Expect:"};
    const bool callerSetsType = std::ranges::any_of(options_.headers, [](const auto& h) { return text::EqualsIgnoringCase(h.first, "Content-Type"); });
    // "Content-Type:" without a value removes the form type libcurl would otherwise add to post
    // fields. A Content-Type among the caller's headers wins over options_.contentType.
    if (sendsBody && !callerSetsType)
        lines.push_back(options_.hasUpload && !options_.contentType.empty() ? "Content-Type: " + options_.contentType : "Content-Type:");
    // "Name;" is libcurl's notation for a header sent with an empty value; "Name:" would drop the
    // header instead.
    for (const auto& [name, value] : options_.headers)
        lines.push_back(value.empty() ? name + ";" : name + ": " + value);
    for (const std::string& line : lines) {
        // The append copies the line and answers null on failure, leaving the old list intact;
        // headerList_ is replaced only on success so the destructor can still free it.
        curl_slist* extended = curl_slist_append(headerList_, line.c_str());
        if (!extended) {
            error = "Network error: out of memory while setting the request headers";
            return false;
        }
        headerList_ = extended;
    }
    set(CURLOPT_HTTPHEADER, headerList_);

    if (result != CURLE_OK) {
        error = "Network error: " + std::string(curl_easy_strerror(result));
        return false;
    }
    return true;
}

std::size_t Transfer::OnWrite(char* data, std::size_t size, std::size_t count, void* self) {
    return static_cast<Transfer*>(self)->Write(data, size * count);
}

std::size_t Transfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<Transfer*>(self);
    // Answering fewer bytes than were offered makes libcurl end the transfer.
    if (transfer->cancelled_) return 0;
    transfer->StatusLine(std::string_view(data, size * count));
    return size * count;
}

void Transfer::StatusLine(std::string_view line) {
    // Each answer (an interim 100, a redirect, the final one) starts with its status line;
    // libcurl keeps the headers but not the reason phrase the error text quotes.
    if (line.starts_with("HTTP/")) statusLine_ = std::string(text::Trim(line));
}

void Transfer::HeadKnownLocked() {
    // The first call wins. Write makes it at the first body chunk; Finish and FinishWith cover
    // answers without a body, and transfers with no answer, whose code stays 0.
    if (head_) return;
    ResponseHead head;
    head.statusLine = statusLine_;
    // The final answer's headers (not those of a redirect or an interim answer), in arrival order.
    curl_header* previous = nullptr;
    while (curl_header* header = curl_easy_nextheader(easy_, CURLH_HEADER, -1, previous)) {
        head.headers.emplace_back(header->name, header->value);
        previous = header;
    }
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &head.code);
    curl_off_t length = -1;
    if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) head.contentLength = length;
    head_ = std::move(head);
}

std::size_t Transfer::Write(const char* data, std::size_t length) {
    if (cancelled_) return 0;  // curl ends the transfer with a write error
    std::lock_guard lock(mutex_);
    if (!bodyStarted_) {
        bodyStarted_ = true;
        HeadKnownLocked();
        discardBody_ = head_->code >= 400 && !options_.keepErrorBody;
    }
    // The chunk is reported as consumed, so the transfer runs to its normal end and Finish can
    // report the HTTP status; a short count would surface as a network error.
    if (discardBody_) return length;
    // Same element type on both sides, so the inserts below are plain memory copies.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    if (!options_.streaming) {
        body_.insert(body_.end(), bytes, bytes + length);
        received_ += length;
        return length;
    }
    // An empty queue takes a chunk of any size, or one larger than the bound would pause for ever.
    // With a bound of 100000, a first chunk of 131072 is queued and the next one pauses.
    if (held_ > 0 && held_ + length > options_.maxQueuedBytes) {
        // curl keeps this chunk and hands it over again once Take() has made room.
        paused_ = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    // Blocks are filled to exactly blockBytes, so that a full one can become the receiver's
    // buffer without a copy.
    for (std::size_t left = length; left > 0;) {
        // With blocks of 100 bytes, a chunk of 250 becomes 100, 100 and 50, and the next chunk
        // tops up the 50 unless Take has removed it. blockBytes must be above 0, or this loop
        // would not advance.
        if (blocks_.empty() || blocks_.back().size() >= options_.blockBytes) {
            blocks_.emplace_back();
            blocks_.back().reserve(options_.blockBytes);
        }
        std::vector<std::uint8_t>& back = blocks_.back();
        const std::size_t count = std::min(left, options_.blockBytes - back.size());
        back.insert(back.end(), bytes + (length - left), bytes + (length - left) + count);
        left -= count;
    }
    held_ += length;
    peakHeld_ = std::max(peakHeld_, held_);
    received_ += length;
    return length;
}

void Transfer::Finish(CURLcode code) {
    std::lock_guard lock(mutex_);
    if (outcome_) return;
    HeadKnownLocked();
    Outcome outcome;
    // Checked before `code`, because a cancelled callback makes libcurl report a write error that
    // would hide the abort.
    if (cancelled_) {
        outcome.networkError = true;
        outcome.error = std::string(kAbortedText);
    } else if (code != CURLE_OK) {
        outcome.networkError = true;
        outcome.error = TransportErrorText(code, easy_, errorBuffer_);
    } else if (head_->code >= 400) {
        outcome.httpError = true;
        outcome.error = HttpErrorText(head_->code, head_->statusLine);
    }
    outcome_ = std::move(outcome);
}

void Transfer::FinishWith(std::string error) {
    std::lock_guard lock(mutex_);
    if (outcome_) return;
    HeadKnownLocked();
    outcome_ = Outcome{true, false, std::move(error)};
}

Taken Transfer::Take() {
    std::lock_guard lock(mutex_);
    Taken taken;
    if (head_ && !headTaken_) {
        headTaken_ = true;
        // Copied, not moved: head_ must stay set, since Write and Finish still read its code.
        taken.head = *head_;
    }
    taken.blocks.swap(blocks_);
    if (outcome_) {
        // The outcome is set under the same lock that guards the queue, so whoever sees it also
        // has the last blocks. It is repeated by later calls, while the body is given away once.
        taken.outcome = outcome_;
        taken.body = std::move(body_);
        body_.clear();
    }
    return taken;
}

bool Transfer::Handed(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    held_ -= std::min(bytes, held_);
    // Resumed once a whole receive chunk fits again, so a paused transfer always holds nearly
    // its bound: the consumer is what it waits for.
    const std::size_t room = options_.maxQueuedBytes - held_;
    if (!paused_ || room < std::min<std::size_t>(kReceiveChunkBytes, options_.maxQueuedBytes)) return false;
    // Cleared under the lock, so each pause leads to at most one resume.
    paused_ = false;
    return true;
}

std::size_t Transfer::HeldBytes() const {
    std::lock_guard lock(mutex_);
    return held_;
}

std::size_t Transfer::PeakHeldBytes() const {
    std::lock_guard lock(mutex_);
    return peakHeld_;
}

}  // namespace engine::net::detail
