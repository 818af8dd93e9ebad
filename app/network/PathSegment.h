#pragma once
// Values placed into an address as one path segment (a device id, a version name).
#include <string>
#include <string_view>

namespace VxNetwork {

// Percent-encodes every byte but the unreserved characters (letters, digits, "-", ".", "_",
// "~"), so the value stays one segment whatever it holds: "a/b" becomes "a%2Fb", "한"
// "%ED%95%9C", "%" "%25". A segment of only dots ("." or "..") has its dots encoded, so it
// never walks up the path. Ordinary values ("2.3.0", "G", a hex id) come back unchanged.
std::string EscapePathSegment(std::string_view value);

}  // namespace VxNetwork
