#pragma once
// The settings of this build: their keys, compiled-in defaults, and the values in use. The
// host installs the loaded settings once at start, before any other thread runs; until then
// the defaults answer. Reads are safe from any thread after that.
#include "engine/platform/Settings.h"

#include <string>
#include <string_view>

class AppSettings {
public:
    static constexpr const char* kServerBaseUrl = "server.base_url";  // content server
    static constexpr const char* kProbeUrl = "probe.url";             // page fetched to test the network
    static constexpr const char* kSupportMail = "support.mail";       // receiver of the inquiry mail
    static constexpr const char* kAppIdentifier = "app.identifier";   // reverse-domain application id
    static constexpr const char* kLogoSeconds = "boot.logo_seconds";  // how long the boot shows the logo

    // The development defaults point at the reference content server on this machine.
    static engine::Settings::Defaults Defaults();

    static void Install(engine::Settings settings);
    // The value in use for one of the keys above.
    static const std::string& Get(std::string_view key);

    // The page the network probe fetches: "probe.url" when it is set, else the content server's
    // terms page, so that the probe follows "server.base_url" and asks for a page the server
    // really answers (its root answers 404).
    static std::string ProbeUrl();

    // What is wrong with the addresses in use (the server's and the probe's must be http:// or
    // https:// addresses with a host), or "" when nothing is.
    static std::string AddressProblem();
};
