#pragma once
// The store, device and version facts that server requests carry, and the comparison of the
// server's newest version with the build's.
//
// Device facts and the current version record come from objects built later in start-up (the
// platform bridge, the application root); they hand in accessors through the Set...Source
// calls. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace VxNetwork {
struct VersionInfoResult;
}

class ApplicationConstants {
public:
    using TextSource = std::function<std::string()>;
    // Answers the current version record, or null while there is none.
    using VersionRecordSource = std::function<const VxNetwork::VersionInfoResult*()>;

    static std::string GetStore() { return "G"; }
    // The device's language code; without a source, the language of the environment's locale
    // (LC_ALL, LC_MESSAGES, LANG), or "ko" when that names none.
    static std::string GetLocale();
    // The device identifier; "" until the platform bridge installs its source.
    static std::string GetDeviceId();
    static std::string GetVersion();
    static std::int32_t GetVersionCode();
    static std::string GetVersionCodeString();
    // The store page of the application: the current version record's url ("" without one).
    static std::string GetAppDownloadUrl();

    // Compares the server's newest version text with the build's (major x 100 + minor x 10 +
    // patch) and answers an UpdateState as an integer. Missing parts count as 0; a part that is
    // not a decimal 32-bit number makes the text unusable: all three parts come back 0 and the
    // answer is None (with a warning), so a broken server answer never forces an update.
    static int VersionInfo(std::string_view version, std::int32_t& versionMajor, std::int32_t& versionMinor,
                           std::int32_t& versionPatch);

    static void SetLocaleSource(TextSource source);
    static void SetDeviceIdSource(TextSource source);
    static void SetVersionRecordSource(VersionRecordSource source);
};
