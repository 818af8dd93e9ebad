/*
 * Turns the command line into a HostOptions value and provides the matching help text. Each option
 * is first registered with the place its value goes to or with a handler that checks it; the parse
 * at the end then works through the arguments and yields the error text. Handlers share one
 * convention: an empty string accepts the value, any other text says what was expected instead. A
 * request for help is answered before all this, so it works even beside a wrong option.
 */
#include "HostOptions.h"

#include "platform/PermissionCheck.h"
#include "ui/PopupKidsLock.h"

#include "engine/camera/SyntheticCameraService.h"
#include "engine/core/CommandLine.h"

#include <algorithm>

namespace {

// One of the application's permissions, short ("CAMERA") or in full.
bool IsApplicationPermission(const std::string& name) {
    const auto& names = PermissionCheck::ApplicationPermissions();
    // Both sides are brought to the full name before comparing, so the short and the full spelling
    // of a permission match whichever of them the list holds.
    return std::any_of(names.begin(), names.end(), [&](const std::string& known) {
        return PermissionCheck::FullName(known) == PermissionCheck::FullName(name);
    });
}

}  // namespace

HostOptionsResult ParseHostOptions(const std::vector<std::string>& arguments) {
    HostOptionsResult result;
    HostOptions& options = result.options;
    // Returns with the error still empty and the other options at their defaults, so the caller
    // has to look at help before acting on the rest.
    if (engine::HelpAsked(arguments)) {
        options.help = true;
        return result;
    }
    // The handlers below capture options by reference, and options lives inside result. They may
    // therefore only run while this function does, which holds because line is local and is parsed
    // before the return.
    engine::CommandLine line;
    line.Flag("--check", options.checkOnly);
    line.Flag("--headless", options.headless);
    line.Flag("--always-draw", options.alwaysDraw);
    line.Flag("--show-frame-time", options.showFrameTime);
    line.Flag("--verbose", options.verbose);
    line.Flag("--vsync", options.vsync);
    // The 1 is the smallest number accepted, so --frames 0 is refused instead of meaning a run
    // without frames.
    line.Value("--frames", engine::WholeNumber(options.frames, 1));
    line.Value("--data-dir", options.dataDir);
    line.Value("--config", options.configFile);
    line.Value("--call", options.callContentsId);
    line.Value("--screenshot", options.screenshot);
    line.Value("--script", options.script);
    line.Value("--template", options.templateName);
    line.Values("--screenshot-every", {"N", "DIR"}, [&](const std::vector<std::string>& values) {
        // The number is parsed into a local first, so a bad one leaves screenshotEvery unset.
        // "--screenshot-every 10 shots" stores 10 and "shots"; the minimum of 1 matters because
        // the frame loop divides by this number.
        long frames = 0;
        if (!engine::WholeNumber(frames, 1)(values[0]).empty()) return std::string("a positive whole number of frames and a folder");
        options.screenshotEvery = HostOptions::Every{frames, values[1]};
        return std::string();
    });
    // Shorthand for --set server.base_url=ADDRESS: both append to the same list, which keeps the
    // order of the command line. The address itself is not checked here.
    line.Value("--server", [&](const std::string& address) {
        options.settings.emplace_back("server.base_url", address);
        return std::string();
    });
    line.Value("--set", [&](const std::string& text) {
        // Splits at the first equals sign, so "a=b=c" gives the key "a" and the value "b=c". "a="
        // is accepted with an empty value, while "=b" and a text without the sign are refused.
        const auto equals = text.find('=');
        if (equals == std::string::npos || equals == 0) return std::string("KEY=VALUE");
        options.settings.emplace_back(text.substr(0, equals), text.substr(equals + 1));
        return std::string();
    });
    line.Value("--deny-permission", [&](const std::string& name) {
        // An unknown name is answered with the list of permissions to choose from. A known one is
        // stored as typed, short or full, so whoever reads deniedPermissions has to cope with both
        // spellings.
        if (!IsApplicationPermission(name)) return engine::Alternatives(PermissionCheck::ApplicationPermissions());
        options.deniedPermissions.push_back(name);
        return std::string();
    });
    line.Value("--screen", [&](const std::string& text) {
        ScreenSize size;
        std::string expected;
        // ParseScreenSize fills the local size or the expected text. The option is assigned only
        // after success, so a mistake never leaves a half-read size behind.
        if (!ParseScreenSize(text, size, expected)) return expected;
        options.screenSize = size;
        return std::string();
    });
    line.Value("--safe-area", [&](const std::string& text) {
        engine::ScreenInsets insets;
        std::string expected;
        // Works like --screen: the insets reach the options only when the whole text was
        // understood.
        if (!ParseSafeAreaInsets(text, insets, expected)) return expected;
        options.safeArea = insets;
        return std::string();
    });
    // A preset sets both; a later --screen or --safe-area changes one of them again.
    line.Value("--device", [&](const std::string& name) {
        // The lookup gives null for an unknown name, and the error then lists the names of the
        // presets.
        const DevicePreset* preset = FindDevicePreset(name);
        if (!preset) {
            std::vector<std::string> names;
            for (const DevicePreset& known : DevicePresets()) names.emplace_back(known.name);
            return engine::Alternatives(names);
        }
        // Both values are replaced together, so a --screen or --safe-area given before --device
        // has no effect.
        options.screenSize = preset->size;
        options.safeArea = preset->insets;
        return std::string();
    });
    // The words map to the popup's own constants, so the stored number can be compared with its
    // colours directly. Without the option gateColour stays empty, which differs from any of the
    // three colours.
    line.Value("--gate-colour", engine::Choice<std::optional<int>>(options.gateColour, {{"red", PopupKidsLock::kRed},
                                                                                        {"yellow", PopupKidsLock::kYellow},
                                                                                        {"blue", PopupKidsLock::kBlue}}));
    // Without an angle the text "0" goes through the same handler, so --fake-camera and
    // --fake-camera=0 mean the same. 90 is stored, whereas 45 is a whole number but fails
    // IsRotationAngle and is refused.
    line.OptionalValue("--fake-camera", "0", [&](const std::string& text) {
        int angle = -1;
        if (!engine::WholeNumber(angle)(text).empty() || !engine::SyntheticCameraService::IsRotationAngle(angle))
            return std::string("a rotation angle of 0, 90, 180 or 270");
        options.fakeCameraAngle = angle;
        return std::string();
    });
    // The handlers do their work during this call. After a mistake some options may already be
    // set, so the result is usable only when error is empty.
    result.error = line.Parse(arguments);
    return result;
}

// The text is written by hand and has to be kept in step with the options registered in
// ParseHostOptions. Neighbouring literals join into one string, broken only where the list of
// presets is inserted; that list must end with a line break, or --always-draw would continue its
// last line.
std::string HostUsage(const std::string& program) {
    return "usage: " + program + " [OPTIONS]\n"
           "Starts DalboPhone.\n\n"
           "  --headless         draw into memory instead of a window (the default without\n"
           "                     $DISPLAY or $WAYLAND_DISPLAY); frames are paced at the target\n"
           "                     rate, or run as fast as they can with --frames\n"
           "  --frames N         stop after N frames and shut down in order\n"
           "  --screenshot FILE  write the last frame drawn as a PNG when the program ends\n"
           "  --screenshot-every N DIR\n"
           "                     write every N-th frame as DIR/frame-000123.png\n"
           "  --script FILE      drive the program from FILE, one command a line: tap PATTERN,\n"
           "                     hold PATTERN SECONDSs, drag PATTERN DX DY, wait FRAMES|SECONDSs,\n"
           "                     wait-for PATTERN [SECONDSs], wait-log SECONDSs TEXT, back,\n"
           "                     screenshot FILE, dump-tree FILE, quit (# comments; see README)\n"
           "  --template NAME    show the built-in template NAME (e.g. UI/Gallery, a path below\n"
           "                     resources/ without .json) over the first scene\n"
           "  --screen WxH       run as a screen of W x H pixels (e.g. 1080x2400), in a window\n"
           "                     (scaled to fit the desktop) or headless; default: the window's\n"
           "                     own size, 800x1280 headless\n"
           "  --safe-area L,T,R,B  simulate cut-outs: the safe area's insets from the left, top,\n"
           "                     right and bottom edges in pixels (e.g. 0,90,0,0 for a notch)\n"
           "  --device NAME      a preset of --screen and --safe-area:\n" +
           DevicePresetUsage() +
           "  --always-draw      draw and show every frame, even when nothing changed (for\n"
           "                     measuring; normally an unchanged frame is not drawn again)\n"
           "  --show-frame-time  draw the frame time in a corner\n"
           "  --vsync            wait for the display's refresh when showing a frame\n"
           "  --data-dir DIR     keep save files, preferences and downloads in DIR\n"
           "                     (default $XDG_DATA_HOME/dalbo-phone)\n"
           "  --server URL       content server base address (default http://127.0.0.1:8000)\n"
           "  --config FILE      read settings from FILE (lines of key = value)\n"
           "  --set KEY=VALUE    override one setting (e.g. support.mail=help@example.org);\n"
           "                     repeatable\n"
           "  --call CONTENTS    start as if the reserved-call notification for CONTENTS was tapped\n"
           "  --fake-camera[=ANGLE]  show a synthetic front camera (a test pattern) that reports\n"
           "                     the rotation ANGLE 0, 90, 180 or 270 (default 0); otherwise the\n"
           "                     computer's cameras are used, none when headless\n"
           "  --deny-permission NAME  answer the runtime permission NAME (CAMERA,\n"
           "                     READ_PHONE_STATE, ...) as refused; repeatable\n"
           "  --gate-colour COLOUR  for tests: the parental gate always names COLOUR (red,\n"
           "                     yellow or blue) instead of a random one, so a script can pass it\n"
           "  --verbose          log the start-up and shutdown details too\n"
           "  --check            check the options, the settings and the script, then exit\n"
           "                     (0 when all is well, 2 with the reason otherwise)\n"
           "  --help, -h         show this text\n\n"
           "A value may also follow \"=\" (--frames=120). A later option replaces an earlier one,\n"
           "but --set and --deny-permission add up. A wrong command line ends with exit code 2.\n\n"
           "Settings are read from the built-in defaults, then the config file, then the\n"
           "environment (DALBO_SERVER_BASE_URL for server.base_url, ...), then the command line.\n";
}
