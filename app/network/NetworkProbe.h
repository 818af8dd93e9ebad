#pragma once
// The blocking network probe: whether the content server's probe page answers. Runs on the
// caller's thread and blocks it (platform/NetworkCheck runs it on a thread of its own).
#include <cstddef>
#include <string>

namespace VxNetwork {

// Whether the probe page (AppSettings::ProbeUrl) answers within 5 seconds; never throws. Logs
// "IsConnectedNetwork false" when it does not.
bool IsConnectedNetwork();
// A GET of `resource` on this thread. Status 200 to 298: the answer's first block, always
// kHtmlBlockLength characters (the body's first ones, the rest NUL characters), so even an empty
// body reads as non-empty. Any other status, or any failure: "".
std::string GetHtmlFromUri(const std::string& resource);
inline constexpr std::size_t kHtmlBlockLength = 80;

}  // namespace VxNetwork
