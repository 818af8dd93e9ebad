/*
 * Holds one process-wide set of settings, which starts with the defaults and is replaced whole by
 * Install, and derives the probe address and an address check from it.
 */
#include "core/AppSettings.h"

#include "network/WebUri.h"

#include <stdexcept>
#include <utility>

namespace {

// Built on first use, so a read before Install finds the defaults.
engine::Settings& Current() {
    static engine::Settings settings(AppSettings::Defaults());
    return settings;
}

}  // namespace

engine::Settings::Defaults AppSettings::Defaults() {
    return {
        {kServerBaseUrl, "http://127.0.0.1:8000"},
        {kProbeUrl, ""},  // empty: the server's terms page (ProbeUrl)
        {kSupportMail, "support@example.com"},
        {kAppIdentifier, "com.example.dalbophone"},
        {kLogoSeconds, "1"},
    };
}

void AppSettings::Install(engine::Settings settings) { Current() = std::move(settings); }

const std::string& AppSettings::Get(std::string_view key) { return Current().Get(key); }

std::string AppSettings::ProbeUrl() {
    const std::string& probe = Get(kProbeUrl);
    if (!probe.empty()) return probe;
    // Trailing slashes are dropped because the path below brings its own; a base ending in "/"
    // would otherwise give "//cc".
    std::string base = Get(kServerBaseUrl);
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/cc/terms/terms";
}

std::string AppSettings::AddressProblem() {
    for (const char* key : {kServerBaseUrl, kProbeUrl}) {
        const std::string& address = Get(key);
        if (key == kProbeUrl && address.empty()) continue;  // follows the server
        try {
            // Built only for its check: the constructor throws on an unusable address.
            VxNetwork::WebUri uri(address);
        } catch (const std::invalid_argument& error) {
            return std::string(key) + " must be an http:// or https:// address with a host: " + error.what();
        }
    }
    return "";
}
