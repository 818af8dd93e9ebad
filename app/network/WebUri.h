#pragma once
// A request address, parsed and checked before anything is sent: an absolute http or https URL
// with a host (read by engine::net::ParseUrl, as the transport reads it). Spaces and bytes
// outside ASCII are percent-encoded in the form handed to the transport; control characters are
// refused, so an address can never carry a line break into the request.
#include <string>
#include <string_view>

namespace VxNetwork {

class WebUri {
public:
    WebUri() = default;
    // Throws std::invalid_argument, saying what is wrong, for an address that is not usable.
    explicit WebUri(std::string_view text);

    // The text the address was made from.
    const std::string& OriginalString() const { return _original; }
    // The escaped address given to the transport.
    const std::string& AbsoluteUri() const { return _absolute; }
    const std::string& Scheme() const { return _scheme; }
    const std::string& Host() const { return _host; }
    // The port named in the address, else the scheme's default (80 or 443).
    int Port() const { return _port; }
    bool Empty() const { return _original.empty(); }

private:
    std::string _original;
    std::string _absolute;
    std::string _scheme;
    std::string _host;
    int _port = 0;
};

}  // namespace VxNetwork
