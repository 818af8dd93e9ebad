/*
 * Turns failed transfers and HTTP error answers into the texts callers see. Transport failures are
 * chosen by libcurl code, with the host taken from the easy handle and, in some cases, libcurl's
 * own detail added at the end. HTTP errors use the server's status line when it carries a reason,
 * and a built-in phrase otherwise. URLs quoted in messages pass through Printable.
 */
#include "ErrorText.h"

#include <fmt/format.h>

#include <memory>

namespace engine::net::detail {
namespace {

struct HostPort {
    std::string host;
    std::string port;
};

// Reads the effective URL, which after redirects is the last address used, and splits it with
// libcurl's URL parser. Any failure on the way leaves the host as "unknown" and the port empty, so
// callers always have something to print.
HostPort HostOf(CURL* easy) {
    char* effective = nullptr;
    HostPort result{"unknown", ""};
    if (!easy || curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective) != CURLE_OK || !effective) return result;
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    if (!url || curl_url_set(url.get(), CURLUPART_URL, effective, 0) != CURLUE_OK) return result;
    char* part = nullptr;
    if (curl_url_get(url.get(), CURLUPART_HOST, &part, 0) == CURLUE_OK) {
        result.host = part;
        // Strings returned by curl_url_get belong to the caller: they are copied, then released
        // with curl_free.
        curl_free(part);
    }
    if (curl_url_get(url.get(), CURLUPART_PORT, &part, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        result.port = part;
        curl_free(part);
    }
    return result;
}

std::string Endpoint(CURL* easy) {
    HostPort at = HostOf(easy);
    return at.port.empty() ? at.host : at.host + ":" + at.port;
}

// The error buffer is more specific but may be empty, in which case the general text for the code
// is used.
std::string Detail(CURLcode code, const char* errorBuffer) {
    return errorBuffer && *errorBuffer ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
}

// Returns views of string literals, so the result outlives the call.
std::string_view ReasonPhrase(long code) {
    switch (code) {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 402: return "Payment Required";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 406: return "Not Acceptable";
        case 407: return "Proxy Authentication Required";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 411: return "Length Required";
        case 412: return "Precondition Failed";
        case 413: return "Payload Too Large";
        case 414: return "URI Too Long";
        case 415: return "Unsupported Media Type";
        case 416: return "Range Not Satisfiable";
        case 417: return "Expectation Failed";
        case 418: return "I'm a teapot";
        case 421: return "Misdirected Request";
        case 422: return "Unprocessable Entity";
        case 423: return "Locked";
        case 424: return "Failed Dependency";
        case 425: return "Too Early";
        case 426: return "Upgrade Required";
        case 428: return "Precondition Required";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 451: return "Unavailable For Legal Reasons";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        case 505: return "HTTP Version Not Supported";
        case 506: return "Variant Also Negotiates";
        case 507: return "Insufficient Storage";
        case 508: return "Loop Detected";
        case 510: return "Not Extended";
        case 511: return "Network Authentication Required";
        // Unlisted codes fall into two groups: 499 gives "Client Error" and 599 gives "Server
        // Error".
        default: return code < 500 ? "Client Error" : "Server Error";
    }
}

}  // namespace

std::string TransportErrorText(CURLcode code, CURL* easy, const char* errorBuffer) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return std::string(kTimeoutText);
        case CURLE_COULDNT_CONNECT: return "Cannot connect to host " + Endpoint(easy);
        // Name lookup does not depend on the port, so only the host is shown.
        case CURLE_COULDNT_RESOLVE_HOST: return "Cannot resolve host " + HostOf(easy).host;
        case CURLE_COULDNT_RESOLVE_PROXY: return "Cannot resolve the proxy: " + Detail(code, errorBuffer);
        case CURLE_URL_MALFORMAT: return "Malformed URL: " + Detail(code, errorBuffer);
        case CURLE_UNSUPPORTED_PROTOCOL: return "Unsupported URL scheme (http and https only): " + Detail(code, errorBuffer);
        case CURLE_TOO_MANY_REDIRECTS: return "Too many redirects from host " + Endpoint(easy);
        case CURLE_GOT_NOTHING: return "Empty reply from host " + Endpoint(easy);
        case CURLE_PARTIAL_FILE:
            return "Connection to host " + Endpoint(easy) + " closed before the whole body arrived";
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
            return "Connection to host " + Endpoint(easy) + " broke: " + Detail(code, errorBuffer);
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
            return "Secure connection to host " + Endpoint(easy) + " failed: " + Detail(code, errorBuffer);
        case CURLE_ABORTED_BY_CALLBACK:
        // libcurl reports a write error when a callback accepts fewer bytes than it was given,
        // which is how Transfer's callbacks end a cancelled transfer.
        case CURLE_WRITE_ERROR: return std::string(kAbortedText);
        default: return "Network error: " + Detail(code, errorBuffer);
    }
}

// Returns the status line unchanged if something follows its second space; otherwise builds one
// from the version, the code and ReasonPhrase.
std::string HttpErrorText(long code, std::string_view statusLine) {
    // "HTTP/1.1 404 Not Found": version, code, reason.
    std::string_view version = "HTTP/1.1";
    if (statusLine.starts_with("HTTP/")) {
        std::size_t firstSpace = statusLine.find(' ');
        // For "HTTP/2 404" the first space is at 6 and there is no second, so the version becomes
        // "HTTP/2" and the result "HTTP/2 404 Not Found". An empty line keeps the default version.
        std::size_t secondSpace = firstSpace == std::string_view::npos ? firstSpace : statusLine.find(' ', firstSpace + 1);
        if (secondSpace != std::string_view::npos && secondSpace + 1 < statusLine.size()) return std::string(statusLine);
        version = statusLine.substr(0, firstSpace);
    }
    return fmt::format("{0} {1} {2}", version, code, ReasonPhrase(code));
}

// Length is counted in bytes: a URL of 200 is kept whole, while one of 201 becomes its first 200
// followed by "...".
std::string Printable(std::string_view url) {
    constexpr std::size_t kLongest = 200;
    std::string text;
    for (char c : url.substr(0, kLongest)) {
        // Compared as unsigned, because bytes from 0x80 up may be negative as char and would then
        // count as control characters.
        auto byte = static_cast<unsigned char>(c);
        text += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    if (url.size() > kLongest) text += "...";
    return text;
}

}  // namespace engine::net::detail
