/*
 * Runs one GET on the calling thread, from URL check to finished response. If the check or the
 * setup fails, it returns early with the error filled in.
 */
#include "Transfer.h"
#include "engine/net/WebRequest.h"

namespace engine::net {

BlockingResponse BlockingGet(const std::string& url, int timeoutSeconds) {
    BlockingResponse response;
    std::optional<std::string> address = detail::CheckUrl(url, response.error);
    if (!address) return response;
    detail::RequestOptions options;
    options.url = *address;
    options.timeoutSeconds = timeoutSeconds;
    options.keepErrorBody = true;
    std::shared_ptr<detail::Transfer> transfer = detail::Transfer::Create(std::move(options), response.error);
    if (!transfer) return response;

    // Finish must come before Take: it sets the outcome that is dereferenced below without a test.
    transfer->Finish(curl_easy_perform(transfer->Easy()));
    detail::Taken taken = transfer->Take();
    if (taken.head) response.statusCode = taken.head->code;
    response.body.assign(taken.body.begin(), taken.body.end());
    response.error = std::move(taken.outcome->error);
    return response;
}

}  // namespace engine::net
