/*
 * Checks and splits an address in one pass when it is constructed: either every part is filled
 * from the parsed URL or the constructor throws.
 */
#include "network/WebUri.h"

#include "engine/net/Url.h"

#include <stdexcept>

namespace VxNetwork {

WebUri::WebUri(std::string_view text) : _original(text) {
    // Throws every time it is called, which is why the code after the first check can dereference
    // url without testing it again.
    const auto refuse = [&](std::string_view reason) {
        throw std::invalid_argument("\"" + _original + "\" is not a valid address: " + std::string(reason));
    };
    engine::net::UrlProblem problem = engine::net::UrlProblem::None;
    std::optional<engine::net::Url> url = engine::net::ParseUrl(text, problem);
    if (!url) refuse(engine::net::Describe(problem));
    if (url->scheme != "http" && url->scheme != "https") refuse("only http and https addresses are supported");
    if (url->host.empty()) refuse(engine::net::Describe(engine::net::UrlProblem::NoHost));
    _scheme = std::move(url->scheme);
    _host = std::move(url->host);
    _port = url->port;
    _absolute = std::move(url->text);
}

}  // namespace VxNetwork
