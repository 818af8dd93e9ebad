#pragma once
// The platform bridge of the desktop host.
//   device id      a salted hash of the machine id (engine::DesktopDeviceId; the salt is the
//                  application identifier setting), the same for every call and every start
//   locale         the environment's language (LC_ALL, LC_MESSAGES, LANG), else "ko"
//   toast, spinner the host's overlay; without one (headless) one log line each
//   free storage   of the file system holding the data directory
//   reserved call  the host's --call option (Platform().launchCallContentsId)
// Everything else is the base's answer. Main thread only.
#include "platform/VxInterpreter.h"

#include "engine/platform/Environment.h"

#include <filesystem>
#include <optional>
#include <string>

class DesktopInterpreter final : public VxInterpreter {
public:
    // Where the device facts come from.
    struct Sources {
        std::filesystem::path machineIdFile = "/etc/machine-id";
        engine::EnvironmentLookup environment = engine::ProcessEnvironment();
    };

    // The bridge in use; on first use made on a new scene object "DesktopInterpreter" that
    // survives scene loads.
    static DesktopInterpreter& Instance();

    // Replaces the sources (tests: a machine id file and a fixed environment of their own).
    void SetSources(Sources sources);

    void URLOpened(const std::string& url) override;
    void DebugLog(const std::string& message) override;
    std::string GetDeviceID() override;
    std::int64_t GetAvailableInternalMemorySize() override;
    void ShowToast(const std::string& text, int duration) override;
    using VxInterpreter::ShowToast;
    std::string GetLocale() override;
    void ShowSpinner(bool showOrDismiss, const std::string& message) override;
    bool IsCall() override;
    std::string GetContentsId() override;

private:
    Sources _sources;
    std::optional<std::string> _deviceId;  // derived on first use
};
