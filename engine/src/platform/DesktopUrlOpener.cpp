/*
 * Opens web and mail addresses by handing them to an outside program. OpenURL first checks the
 * kind of address, then looks for the program, then starts it without waiting; a failure at any of
 * these steps is logged and answered with false.
 */
#include "engine/platform/DesktopUrlOpener.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/net/Url.h"
#include "engine/platform/ChildProcess.h"

#include <optional>

namespace engine {

DesktopUrlOpener::DesktopUrlOpener(std::string program) : program_(std::move(program)) {}

bool DesktopUrlOpener::IsOpenable(std::string_view url) {
    net::UrlProblem problem = net::UrlProblem::None;
    if (const std::optional<net::Url> parsed = net::ParseUrl(url, problem, net::UrlForm::AsWritten))
        return parsed->scheme == "http" || parsed->scheme == "https";
    // The URL parser reads only addresses with "//" after the scheme; a mail address has none.
    return problem == net::UrlProblem::BadSlashes && text::StartsWithIgnoringCase(url, "mailto:");
}

bool DesktopUrlOpener::OpenURL(const std::string& url) {
    if (!IsOpenable(url)) {
        log::Error("not opening \"{0}\": only http, https and mailto addresses are opened", url);
        return false;
    }
    const std::optional<std::string> path = FindProgram(program_);
    if (!path) {
        log::Error("cannot open {0}: {1} was not found; install xdg-utils to open addresses", url, program_);
        return false;
    }
    std::string error;
    // The address travels as one argument with no shell in between, so characters such as & or ;
    // need no quoting. Success means that the program started, not that it opened the address.
    if (!StartProgram({*path, url}, error)) {
        log::Error("cannot open {0}: {1}", url, error);
        return false;
    }
    return true;
}

}  // namespace engine
