#include "HostOptions.h"

#include "CameraSetup.h"

#include "platform/PermissionCheck.h"

#include <algorithm>

#include <charconv>

namespace {

bool ParseFrames(const std::string& text, long& frames) {
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, frames);
    return ec == std::errc() && ptr == end && frames > 0;
}

// One of the application's permissions, short ("CAMERA") or in full.
bool IsApplicationPermission(const std::string& name) {
    const auto& names = PermissionCheck::ApplicationPermissions();
    return std::any_of(names.begin(), names.end(), [&](const std::string& known) {
        return PermissionCheck::FullName(known) == PermissionCheck::FullName(name);
    });
}

// The parental gate's colours, in the gate's order.
const std::string kGateColours[] = {"red", "yellow", "blue"};

}  // namespace

HostOptionsResult ParseHostOptions(const std::vector<std::string>& arguments) {
    HostOptionsResult result;
    HostOptions& options = result.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= arguments.size()) {
                result.error = argument + " needs a value";
                return nullptr;
            }
            return &arguments[++i];
        };
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--check") {
            options.checkOnly = true;
        } else if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--frames") {
            const std::string* text = value();
            if (!text) return result;
            long frames = 0;
            if (!ParseFrames(*text, frames)) {
                result.error = "--frames needs a positive whole number, not \"" + *text + "\"";
                return result;
            }
            options.frames = frames;
        } else if (argument == "--data-dir") {
            const std::string* text = value();
            if (!text) return result;
            options.dataDir = *text;
        } else if (argument == "--config") {
            const std::string* text = value();
            if (!text) return result;
            options.configFile = *text;
        } else if (argument == "--server") {
            const std::string* text = value();
            if (!text) return result;
            options.settings.emplace_back("server.base_url", *text);
        } else if (argument == "--call") {
            const std::string* text = value();
            if (!text) return result;
            options.callContentsId = *text;
        } else if (argument == "--screenshot") {
            const std::string* text = value();
            if (!text) return result;
            options.screenshot = *text;
        } else if (argument == "--screenshot-every") {
            const std::string* text = value();
            if (!text) return result;
            long frames = 0;
            if (!ParseFrames(*text, frames)) {
                result.error = "--screenshot-every needs a positive whole number of frames, not \"" + *text + "\"";
                return result;
            }
            const std::string* folder = value();
            if (!folder) {
                result.error = "--screenshot-every needs a number of frames and a folder";
                return result;
            }
            options.screenshotEvery = HostOptions::Every{frames, *folder};
        } else if (argument == "--script") {
            const std::string* text = value();
            if (!text) return result;
            options.script = *text;
        } else if (argument == "--template") {
            const std::string* text = value();
            if (!text) return result;
            options.templateName = *text;
        } else if (argument == "--deny-permission") {
            const std::string* text = value();
            if (!text) return result;
            if (!IsApplicationPermission(*text)) {
                result.error = "--deny-permission takes READ_PHONE_STATE, READ_EXTERNAL_STORAGE, "
                               "WRITE_EXTERNAL_STORAGE or CAMERA, not \"" + *text + "\"";
                return result;
            }
            options.deniedPermissions.push_back(*text);
        } else if (argument == "--gate-colour") {
            const std::string* text = value();
            if (!text) return result;
            const auto colour = std::find(std::begin(kGateColours), std::end(kGateColours), *text);
            if (colour == std::end(kGateColours)) {
                result.error = "--gate-colour takes red, yellow or blue, not \"" + *text + "\"";
                return result;
            }
            options.gateColour = static_cast<int>(colour - std::begin(kGateColours));
        } else if (argument == "--screen") {
            const std::string* text = value();
            if (!text) return result;
            ScreenSize size;
            if (!ParseScreenSize(*text, size, result.error)) return result;
            options.screenSize = size;
        } else if (argument == "--safe-area") {
            const std::string* text = value();
            if (!text) return result;
            engine::ScreenInsets insets;
            if (!ParseSafeAreaInsets(*text, insets, result.error)) return result;
            options.safeArea = insets;
        } else if (argument == "--device") {
            const std::string* text = value();
            if (!text) return result;
            const DevicePreset* preset = FindDevicePreset(*text);
            if (!preset) {
                result.error = "there is no device \"" + *text + "\" (see --help for the presets)";
                return result;
            }
            options.screenSize = preset->size;
            options.safeArea = preset->insets;
        } else if (argument == "--always-draw") {
            options.alwaysDraw = true;
        } else if (argument == "--show-frame-time") {
            options.showFrameTime = true;
        } else if (argument == "--verbose") {
            options.verbose = true;
        } else if (argument == "--vsync") {
            options.vsync = true;
        } else if (argument == "--set") {
            const std::string* text = value();
            if (!text) return result;
            const auto equals = text->find('=');
            if (equals == std::string::npos || equals == 0) {
                result.error = "--set needs KEY=VALUE, not \"" + *text + "\"";
                return result;
            }
            options.settings.emplace_back(text->substr(0, equals), text->substr(equals + 1));
        } else if (ParseCameraOption(argument, options.fakeCameraAngle, result.error)) {
            if (!result.error.empty()) return result;
        } else {
            result.error = "unknown option \"" + argument + "\" (see --help)";
            return result;
        }
    }
    return result;
}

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
           "  --set KEY=VALUE    override one setting (e.g. support.mail=help@example.org)\n"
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
           "  --help             show this text\n\n"
           "Settings are read from the built-in defaults, then the config file, then the\n"
           "environment (DALBO_SERVER_BASE_URL for server.base_url, ...), then the command line.\n";
}
