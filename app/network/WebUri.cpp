#include "network/WebUri.h"

#include "engine/core/Text.h"

#include <cctype>
#include <stdexcept>

namespace VxNetwork {
namespace {

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Characters that stand in a URL as they are: unreserved and reserved ones.
bool IsUrlCharacter(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) return true;
    switch (c) {
        case '-': case '.': case '_': case '~':
        case ':': case '/': case '?': case '#': case '[': case ']': case '@':
        case '!': case '$': case '&': case '\'': case '(': case ')': case '*': case '+': case ',': case ';': case '=':
            return true;
        default:
            return false;
    }
}

bool IsHostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' || c == '~' || c == '%';
}

// Percent-encodes what may not stand in a URL, leaving existing escapes alone.
std::string Escape(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool startsEscape = c == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2]);
        if (IsUrlCharacter(c) || startsEscape) {
            escaped += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        escaped += '%';
        escaped += kDigits[byte >> 4];
        escaped += kDigits[byte & 0xF];
    }
    return escaped;
}

}  // namespace

WebUri::WebUri(std::string_view text) : _original(text) {
    const auto refuse = [&](std::string_view reason) {
        throw std::invalid_argument("\"" + _original + "\" is not a valid address: " + std::string(reason));
    };
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) refuse("it contains a control character");

    const std::size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) refuse("it has no scheme");
    _scheme = engine::text::ToLower(text.substr(0, schemeEnd));
    if (_scheme != "http" && _scheme != "https") refuse("only http and https addresses are supported");

    const std::string_view rest = text.substr(schemeEnd + 3);
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, authorityEnd);
    const std::string_view pathAndQuery =
        authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);

    const std::size_t at = authority.rfind('@');
    const std::string_view hostAndPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
    std::string_view portText;
    if (!hostAndPort.empty() && hostAndPort.front() == '[') {
        const std::size_t close = hostAndPort.find(']');
        if (close == std::string_view::npos) refuse("its IPv6 host has no closing bracket");
        const std::string_view literal = hostAndPort.substr(1, close - 1);
        if (literal.empty()) refuse("it has no host");
        for (const char c : literal)
            if (!IsHex(c) && c != ':' && c != '.') refuse("its IPv6 host is malformed");
        _host = std::string(hostAndPort.substr(0, close + 1));
        const std::string_view after = hostAndPort.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') refuse("its host is followed by something that is not a port");
            portText = after.substr(1);
        }
    } else {
        const std::size_t colon = hostAndPort.find(':');
        _host = std::string(hostAndPort.substr(0, colon));
        if (colon != std::string_view::npos) portText = hostAndPort.substr(colon + 1);
        if (_host.empty()) refuse("it has no host");
        for (const char c : _host)
            if (!IsHostCharacter(c)) refuse("its host contains a character not allowed in a host name");
    }

    _port = _scheme == "https" ? 443 : 80;
    if (!portText.empty()) {
        if (portText.size() > 5) refuse("its port is not a number from 1 to 65535");
        int port = 0;
        for (const char c : portText) {
            if (!std::isdigit(static_cast<unsigned char>(c))) refuse("its port is not a number from 1 to 65535");
            port = port * 10 + (c - '0');
        }
        if (port < 1 || port > 65535) refuse("its port is not a number from 1 to 65535");
        _port = port;
    }

    _absolute = _scheme + "://" + Escape(authority) + Escape(pathAndQuery);
}

}  // namespace VxNetwork
