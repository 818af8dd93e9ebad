/*
 * Performs one blocking HTTP request with libcurl and gathers status, headers, body and any
 * transport error into an HttpAnswer. Body bytes arrive through KeepBody while the transfer runs,
 * and the optional counter lets another thread follow the progress. A failed transfer is reported
 * in curlCode, so callers check that as well as the status.
 */
#include "HttpClient.h"

#include "engine/core/Text.h"

#include <curl/curl.h>

namespace contentserver::test {
namespace {

struct Transfer {
    HttpAnswer* answer;
    std::atomic<std::size_t>* received;
};

// libcurl hands over a block without a terminating zero, so the length is passed on. Returning any
// other count than the one received would make libcurl abort the transfer.
size_t KeepBody(char* data, size_t size, size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    transfer->answer->body.append(data, size * count);
    if (transfer->received) *transfer->received += size * count;
    return size * count;
}

}  // namespace

HttpAnswer Fetch(const HttpRequest& request) {
    HttpAnswer answer;
    CURL* curl = curl_easy_init();
    char error[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const std::string& header : request.headers) headers = curl_slist_append(headers, header.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);  // send "/files/../x" as it is
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &KeepBody);
    // The callback gets a pointer to this local, which works because the transfer finishes within
    // this function.
    Transfer transfer{&answer, request.received};
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(request.timeoutSeconds));
    // Keeps libcurl from using signals for timeouts, which matters when tests fetch from several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    if (!request.range.empty()) curl_easy_setopt(curl, CURLOPT_RANGE, request.range.c_str());
    if (request.head) curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    // This replaces only the method word; it adds no request body.
    if (!request.method.empty()) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    answer.curlCode = curl_easy_perform(curl);
    answer.curlError = error;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    // The last answer's headers (there is one: redirects are not followed); a later one of a name wins.
    curl_header* previous = nullptr;
    while (curl_header* header = curl_easy_nextheader(curl, CURLH_HEADER, -1, previous)) {
        answer.headers[engine::text::ToLower(header->name)] = header->value;
        previous = header;
    }
    // libcurl reads this list during the transfer without copying it, so it may be freed only
    // after the perform call.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return answer;
}

}  // namespace contentserver::test
