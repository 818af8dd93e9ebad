#include "engine/net/Url.h"

#include "CurlGlobal.h"

#include <algorithm>
#include <memory>
#include <new>

namespace engine::net {
namespace {

using detail::InitCurlOnce;

using UrlHandle = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

UrlProblem ProblemOf(CURLUcode code) {
    switch (code) {
        case CURLUE_BAD_SCHEME: return UrlProblem::NoScheme;
        case CURLUE_BAD_SLASHES: return UrlProblem::BadSlashes;
        case CURLUE_NO_HOST: return UrlProblem::NoHost;
        case CURLUE_BAD_HOSTNAME: return UrlProblem::BadHost;
        case CURLUE_BAD_IPV6: return UrlProblem::BadIpv6Host;
        case CURLUE_BAD_PORT_NUMBER: return UrlProblem::BadPort;
        default: return UrlProblem::Malformed;
    }
}

// One part of the parsed address; "" when it has none.
std::string Part(CURLU* handle, CURLUPart part, unsigned flags = 0) {
    char* value = nullptr;
    if (curl_url_get(handle, part, &value, flags) != CURLUE_OK) return {};
    std::string text = value;
    curl_free(value);
    return text;
}

// An address with its blanks and bytes outside ASCII percent-encoded, in upper case
// as request addresses always had them (libcurl's own encoding writes lower case).
std::string EscapeOutsideAscii(std::string_view part) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(part.size());
    for (const char c : part) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte != ' ' && byte < 0x80) {
            escaped += c;
            continue;
        }
        escaped += '%';
        escaped += kDigits[byte >> 4];
        escaped += kDigits[byte & 0xF];
    }
    return escaped;
}

// Parses `text` with `flags`; answers the handle, or nothing with `problem` set.
UrlHandle Parse(const std::string& text, unsigned flags, UrlProblem& problem) {
    UrlHandle handle(curl_url(), curl_url_cleanup);
    if (!handle) {
        problem = UrlProblem::Malformed;
        return {nullptr, curl_url_cleanup};
    }
    if (const CURLUcode code = curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), flags); code != CURLUE_OK) {
        problem = ProblemOf(code);
        return {nullptr, curl_url_cleanup};
    }
    return handle;
}

}  // namespace

std::optional<Url> ParseUrl(std::string_view text, UrlProblem& problem, UrlForm form) {
    InitCurlOnce();
    problem = UrlProblem::None;
    if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; })) {
        problem = UrlProblem::ControlCharacter;
        return std::nullopt;
    }
    // The address as written decides whether it is one, before any escaping could turn a
    // blank in its host into something libcurl reads differently.
    constexpr unsigned kAsWritten = CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE | CURLU_PATH_AS_IS;
    UrlHandle handle = Parse(std::string(text), kAsWritten, problem);
    if (!handle) {
        // libcurl reads "[::1/" as a malformed literal; say what is missing.
        if (problem == UrlProblem::BadIpv6Host && text.find(']') == std::string_view::npos)
            problem = UrlProblem::UnclosedIpv6Host;
        return std::nullopt;
    }
    // libcurl also reads "http:/h" and "http:///h" as "http://h"; a host must follow "//".
    if (!Part(handle.get(), CURLUPART_HOST).empty()) {
        const std::string_view afterScheme = text.substr(Part(handle.get(), CURLUPART_SCHEME).size());
        if (!afterScheme.starts_with("://")) problem = UrlProblem::BadSlashes;
        else if (afterScheme.substr(3).starts_with('/')) problem = UrlProblem::NoHost;
        if (problem != UrlProblem::None) return std::nullopt;
    }
    if (form == UrlForm::Escaped) {
        // Read again with the bytes escaped, resolving dot segments as the request will (a host
        // escaped so is read back as written).
        handle = Parse(EscapeOutsideAscii(text), CURLU_NON_SUPPORT_SCHEME, problem);
        if (!handle) return std::nullopt;
    }

    Url url;
    url.scheme = Part(handle.get(), CURLUPART_SCHEME);
    url.host = Part(handle.get(), CURLUPART_HOST);
    const std::string port = Part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    url.port = port.empty() ? 0 : std::stoi(port);
    if (url.port == 0 && !Part(handle.get(), CURLUPART_PORT).empty()) {
        problem = UrlProblem::BadPort;
        return std::nullopt;
    }
    url.path = Part(handle.get(), CURLUPART_PATH);
    if (char* query = nullptr; curl_url_get(handle.get(), CURLUPART_QUERY, &query, 0) == CURLUE_OK) {
        url.query = query;
        curl_free(query);
    }
    url.fragment = Part(handle.get(), CURLUPART_FRAGMENT);
    url.text = Part(handle.get(), CURLUPART_URL);
    return url;
}

std::string_view Describe(UrlProblem problem) {
    switch (problem) {
        case UrlProblem::None: return "";
        case UrlProblem::ControlCharacter: return "it contains a control character";
        case UrlProblem::NoScheme: return "it has no scheme";
        case UrlProblem::BadSlashes: return "its scheme is not followed by \"//\"";
        case UrlProblem::NoHost: return "it has no host";
        case UrlProblem::BadHost: return "its host contains a character not allowed in a host name";
        case UrlProblem::BadIpv6Host: return "its IPv6 host is malformed";
        case UrlProblem::UnclosedIpv6Host: return "its IPv6 host has no closing bracket";
        case UrlProblem::BadPort: return "its port is not a number from 1 to 65535";
        case UrlProblem::Malformed: return "it is malformed";
    }
    return "it is malformed";
}

std::string PathAndQuery(const Url& url) {
    std::string target = url.path.empty() || url.path.front() != '/' ? "/" + url.path : url.path;
    if (url.query) target += "?" + *url.query;
    return target;
}

std::string EscapeComponent(std::string_view value) {
    InitCurlOnce();
    if (value.empty()) return {};
    // The easy handle is only an allocator here; libcurl accepts none.
    char* escaped = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
    if (escaped == nullptr) throw std::bad_alloc();
    std::string text = escaped;
    curl_free(escaped);
    return text;
}

}  // namespace engine::net
