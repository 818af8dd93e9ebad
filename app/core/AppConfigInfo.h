#pragma once
// The build's identity: names, version numbers and signing settings. The running build is the
// Android one, so every version question is answered with the Android values.
#include "core/AppVersion.h"

#include <cstdint>
#include <string>

class AppConfigInfo {
public:
    // Takes the application identifier from the build setting "app.identifier".
    AppConfigInfo();

    static constexpr const char* _productName = "달보전화";
    std::string _bundleName;  // reverse-domain application identifier
    static constexpr const char* _buildName = "DalboPhone";
    static constexpr AppVersion _aosVersion{2, 3, 0};
    static constexpr std::int32_t _aosVersionCode = 48;
    // Signing settings, used only when building a package.
    static constexpr const char* _androidKeyaliasName = "";
    static constexpr const char* _androidKeyaliasPass = "";
    static constexpr const char* _androidKeystoreName = "";
    static constexpr AppVersion _iosVersion{2, 2, 0};
    static constexpr std::int32_t _iosVersionCode = 3;
    static constexpr const char* _iosTargetVersion = "8.0";
    static constexpr bool _iosUseBuildHistory = true;

    static std::string ProductName() { return _productName; }
    // Also the channel and package name given to local notifications.
    const std::string& BundleName() const { return _bundleName; }
    static std::string BuildName() { return _buildName; }
    static std::int32_t VersionCode() { return _aosVersionCode; }
    static std::string VersionCodeString() { return std::to_string(_aosVersionCode); }
    static std::string VersionName() { return _aosVersion.VersionName(); }
    static AppVersion VersionInfo() { return _aosVersion; }
    static std::string KeyaliasName() { return _androidKeyaliasName; }
    static std::string KeyaliasPass() { return _androidKeyaliasPass; }
    static std::string KeystoreName() { return _androidKeystoreName; }
    static std::string IOSTargetVersion() { return _iosTargetVersion; }
    static bool IOSUseBuildHistory() { return _iosUseBuildHistory; }
};
