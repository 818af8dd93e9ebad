/*
 * Answers version, locale and device questions, partly from the build's constants and partly from
 * accessors installed at run time. The accessors live in one shared Sources object and are called
 * anew for each question, so answers follow the current state of whatever supplies them.
 * VersionInfo joins both sides: it parses the server's text, compares it with the build and
 * consults the version record only when the server is ahead.
 */
#include "core/ApplicationConstants.h"

#include "core/AppConfigInfo.h"
#include "core/UpdateState.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Locale.h"
#include "network/models/VersionInfoResult.h"

#include <array>
#include <charconv>
#include <optional>

namespace {

struct Sources {
    ApplicationConstants::TextSource locale;
    ApplicationConstants::TextSource deviceId;
    ApplicationConstants::VersionRecordSource versionRecord;
};

Sources& Installed() {
    static Sources sources;
    return sources;
}

// Calling an empty std::function throws, so a source not yet installed is reported as null, the
// same as a source without a record.
const VxNetwork::VersionInfoResult* CurrentVersionRecord() {
    return Installed().versionRecord ? Installed().versionRecord() : nullptr;
}

// The whole trimmed text must be one number: " 12 " gives 12, while "", "3b" and a value too large
// for 32 bits give nothing.
std::optional<std::int32_t> ParseDecimal(std::string_view text) {
    text = engine::text::Trim(text);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Computed in 64 bits because a parsed part may be near the 32-bit limit, where multiplying by 100
// would overflow.
std::int64_t VersionNumber(std::int64_t major, std::int64_t minor, std::int64_t patch) {
    return major * 100 + minor * 10 + patch;
}

}  // namespace

std::string ApplicationConstants::GetLocale() {
    return Installed().locale ? Installed().locale()
                             : engine::EnvironmentLanguage(engine::ProcessEnvironment()).value_or("ko");
}

std::string ApplicationConstants::GetDeviceId() { return Installed().deviceId ? Installed().deviceId() : ""; }

std::string ApplicationConstants::GetVersion() { return AppConfigInfo::VersionName(); }

std::int32_t ApplicationConstants::GetVersionCode() { return AppConfigInfo::VersionCode(); }

std::string ApplicationConstants::GetVersionCodeString() { return AppConfigInfo::VersionCodeString(); }

std::string ApplicationConstants::GetAppDownloadUrl() {
    const VxNetwork::VersionInfoResult* record = CurrentVersionRecord();
    return record ? record->url : "";
}

int ApplicationConstants::VersionInfo(std::string_view version, std::int32_t& versionMajor,
                                      std::int32_t& versionMinor, std::int32_t& versionPatch) {
    std::array<std::int32_t, 3> parts{0, 0, 0};
    std::string_view rest = version;
    // "2.3" stops after two parts and leaves the patch at 0. "2." fails, because the empty text
    // after the dot is not a number. Text after a third dot is ignored.
    for (std::size_t index = 0; index < parts.size(); ++index) {
        const std::size_t dot = rest.find('.');
        const std::optional<std::int32_t> part = ParseDecimal(rest.substr(0, dot));
        if (!part) {
            versionMajor = versionMinor = versionPatch = 0;
            engine::log::Warning("server version \"{0}\" is not a version number; no update is offered", version);
            return static_cast<int>(UpdateState::None);
        }
        parts[index] = *part;
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    versionMajor = parts[0];
    versionMinor = parts[1];
    versionPatch = parts[2];

    const AppVersion build = AppConfigInfo::VersionInfo();
    // Build 2.3.0 counts as 230, so a server version of 2.3.0 or lower gives None, while 2.3.1,
    // counted as 231, goes on to the force check.
    if (VersionNumber(build._major, build._minor, build._patch) >= VersionNumber(parts[0], parts[1], parts[2]))
        return static_cast<int>(UpdateState::None);

    const VxNetwork::VersionInfoResult* record = CurrentVersionRecord();
    // Without a record the update is only offered, never forced.
    const bool forced = record != nullptr && (record->force == "y" || record->force == "Y");
    return static_cast<int>(forced ? UpdateState::Update : UpdateState::Question);
}

void ApplicationConstants::SetLocaleSource(TextSource source) { Installed().locale = std::move(source); }

void ApplicationConstants::SetDeviceIdSource(TextSource source) { Installed().deviceId = std::move(source); }

void ApplicationConstants::SetVersionRecordSource(VersionRecordSource source) {
    Installed().versionRecord = std::move(source);
}
