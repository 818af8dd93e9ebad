#pragma once
// Command-line options of the desktop host.
#include "SimulatedScreen.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct HostOptions {
    bool headless = false;
    std::optional<long> frames;          // stop after this many frames
    std::optional<std::string> dataDir;  // overrides the default data directory
    std::optional<std::string> configFile;
    std::optional<std::string> callContentsId;  // launched from a reserved call's notification
    std::optional<int> fakeCameraAngle;         // the synthetic front camera, with its rotation angle
    std::vector<std::string> deniedPermissions;  // runtime permissions answered as refused
    std::optional<int> gateColour;  // tests only: the colour the parental gate always names
    std::vector<std::pair<std::string, std::string>> settings;  // --server and --set overrides
    std::optional<std::string> screenshot;  // PNG of the last frame drawn
    struct Every {
        long frames = 0;
        std::string folder;
    };
    std::optional<Every> screenshotEvery;  // every N-th frame as folder/frame-000123.png
    std::optional<std::string> script;     // commands for the scripted driver
    std::optional<std::string> templateName;  // a built-in template shown over the first scene
    std::optional<ScreenSize> screenSize;          // --screen, --device: the screen to simulate
    std::optional<engine::ScreenInsets> safeArea;  // --safe-area, --device
    bool alwaysDraw = false;                       // draw every frame, changed or not
    bool showFrameTime = false;
    bool vsync = false;
    bool help = false;
    bool checkOnly = false;  // --check: check the options and settings, start nothing
    bool verbose = false;    // --verbose: the log's debug lines too
};

struct HostOptionsResult {
    HostOptions options;
    std::string error;  // empty when the command line was understood; else the mistake
};

HostOptionsResult ParseHostOptions(const std::vector<std::string>& arguments);
std::string HostUsage(const std::string& program);
