#pragma once
// A plain libcurl client for the server tests: one GET (or HEAD) per call on a fresh
// connection, with what arrived and when.
#include <atomic>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace contentserver::test {

struct HttpRequest {
    explicit HttpRequest(std::string address) : url(std::move(address)) {}

    std::string url;
    // Extra or replaced headers, "Name: value"; "Host:" with nothing removes the Host header.
    std::vector<std::string> headers;
    std::string range;  // e.g. "10-19"
    bool head = false;
    std::string method;  // another method than GET / HEAD, e.g. "POST"
    int timeoutSeconds = 30;
    // When set, counts the body bytes received so far, for a test watching from another thread.
    std::atomic<std::size_t>* received = nullptr;
};

struct HttpAnswer {
    int curlCode = -1;  // CURLE_OK (0) when the whole answer arrived
    std::string curlError;
    long status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;

    std::string Header(const std::string& lowerCaseName) const {
        const auto found = headers.find(lowerCaseName);
        return found == headers.end() ? "" : found->second;
    }
};

HttpAnswer Fetch(const HttpRequest& request);
inline HttpAnswer Fetch(const std::string& url) { return Fetch(HttpRequest{url}); }

}  // namespace contentserver::test
