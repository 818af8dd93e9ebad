/*
 * Encodes a string byte by byte: unreserved bytes are copied, the others become a percent sign and
 * two hex digits.
 */
#include "network/PathSegment.h"

namespace VxNetwork {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

void AppendEscaped(std::string& out, unsigned char c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += '%';
    out += kDigits[c >> 4];
    out += kDigits[c & 0xF];
}

}  // namespace

std::string EscapePathSegment(std::string_view value) {
    const bool onlyDots = !value.empty() && value.find_first_not_of('.') == std::string_view::npos;
    std::string escaped;
    escaped.reserve(value.size());
    for (const char c : value) {
        // A plain char may be negative; as an unsigned byte, c >> 4 stays within 0 to 15, so 0xED
        // picks "E" and "D".
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte) && !onlyDots) escaped += c;
        else AppendEscaped(escaped, byte);
    }
    return escaped;
}

}  // namespace VxNetwork
