#include "engine/platform/DesktopUrlOpener.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/ChildProcess.h"

#include <algorithm>
#include <optional>

namespace engine {

DesktopUrlOpener::DesktopUrlOpener(std::string program) : program_(std::move(program)) {}

bool DesktopUrlOpener::IsOpenable(std::string_view url) {
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; })) return false;
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view scheme = url.substr(0, colon);
    return text::EqualsIgnoringCase(scheme, "http") || text::EqualsIgnoringCase(scheme, "https") ||
           text::EqualsIgnoringCase(scheme, "mailto");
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
    if (!StartProgram({*path, url}, error)) {
        log::Error("cannot open {0}: {1}", url, error);
        return false;
    }
    return true;
}

}  // namespace engine
