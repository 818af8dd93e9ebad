#include "network/NetworkProbe.h"

#include "core/AppSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/net/WebRequest.h"

#include <exception>

namespace VxNetwork {
namespace {

// The probe is a yes-or-no question asked while a screen waits for it: a network that cannot
// answer within a few seconds counts as no network, rather than holding the caller for the
// platform request's default of 100 seconds.
constexpr int kRequestTimeoutSeconds = 5;

// The body's first `count` characters (UTF-8 sequences, never cut), then NUL characters up to
// `count` characters in all.
std::string FirstBlock(const std::string& body, std::size_t count) {
    std::size_t end = 0;
    std::size_t characters = 0;
    for (; characters < count && end < body.size(); ++characters) engine::text::NextCodePoint(body, end);
    std::string block = body.substr(0, end);
    block.append(count - characters, '\0');
    return block;
}

}  // namespace

bool IsConnectedNetwork() {
    try {
        if (!GetHtmlFromUri(AppSettings::ProbeUrl()).empty()) return true;
        engine::log::Warning("IsConnectedNetwork false");
    } catch (const std::exception& error) {
        engine::log::Warning("IsConnectedNetwork:{0}", error.what());
    }
    return false;
}

std::string GetHtmlFromUri(const std::string& resource) {
    try {
        const engine::net::BlockingResponse response = engine::net::BlockingGet(resource, kRequestTimeoutSeconds);
        if (!response.error.empty()) {
            engine::log::Info("GetHtmlFromUri {0}: {1}", resource, response.error);
            return "";
        }
        // 299 counts as a failure, as it always has for this probe.
        if (response.statusCode < 200 || response.statusCode > 298) {
            engine::log::Info("GetHtmlFromUri {0}: status {1}", resource, response.statusCode);
            return "";
        }
        return FirstBlock(response.body, kHtmlBlockLength);
    } catch (const std::exception& error) {
        engine::log::Info("GetHtmlFromUri {0}: {1}", resource, error.what());
        return "";
    }
}

}  // namespace VxNetwork
