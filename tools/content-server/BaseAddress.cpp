/*
 * Chooses the address that goes into an answer and puts it there. BaseAddressFor takes the Host
 * header only if the whole of it fits a narrow form, a name or bracketed address with an optional
 * port, and otherwise uses the fallback. WithBaseAddress then copies the text and swaps each token
 * for that address.
 */
#include "BaseAddress.h"

#include <algorithm>
#include <cctype>

namespace contentserver {
namespace {

bool IsPort(std::string_view text) {
    return !text.empty() && text.size() <= 5 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool IsHostName(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-';
    });
}

bool IsBracketedAddress(std::string_view text) {
    return text.size() > 2 && text.front() == '[' && text.back() == ']' &&
           std::all_of(text.begin() + 1, text.end() - 1, [](unsigned char c) {
               return std::isxdigit(c) || c == ':' || c == '.';
           });
}

bool IsPlainHost(std::string_view host) {
    const std::size_t bracket = host.rfind(']');
    const std::size_t colon = host.rfind(':');
    std::string_view name = host;
    // Only a colon after the closing bracket starts a port. "[::1]:8000" is split at the last
    // colon and "[::1]" stays whole, while a bare "::1" leaves the name ":" and is refused.
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
        if (!IsPort(host.substr(colon + 1))) return false;
        name = host.substr(0, colon);
    }
    return IsHostName(name) || IsBracketedAddress(name);
}

}  // namespace

std::string BaseAddressFor(std::string_view hostHeader, std::string_view fallback) {
    if (!IsPlainHost(hostHeader)) return std::string(fallback);
    return "http://" + std::string(hostHeader);
}

std::string WithBaseAddress(std::string_view text, std::string_view base) {
    std::string result;
    result.reserve(text.size());
    while (true) {
        const std::size_t token = text.find(kBaseToken);
        // Without a further token this is npos, and substr then yields the whole rest, so the tail
        // is copied before the loop ends. Inserted text is not searched again.
        result.append(text.substr(0, token));
        if (token == std::string_view::npos) break;
        result.append(base);
        text.remove_prefix(token + kBaseToken.size());
    }
    return result;
}

}  // namespace contentserver
