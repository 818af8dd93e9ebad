#pragma once
// Small test videos made with ffmpeg, kept in the temporary folder between test runs (each
// name carries a hash of how it is made, and a file appears only once complete, so parallel
// test processes share them safely).
//
// CountingVideo: 2 s at 10 frames per second, 32 x 24 pixels (landscape), with a 440 Hz tone; frame n is
// filled with red n * 12 (FrameOfRed reads the number back), so a test can tell which frame a
// picture is.
#include "support/RunProcess.h"
#include "support/StepInRealTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <unistd.h>

namespace test_videos {

inline std::filesystem::path Folder() {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "dalbo-test-videos";
    std::filesystem::create_directories(folder);
    return folder;
}

// The file `name` made by `make(path)` (a command writing to path), made once.
inline std::filesystem::path Cached(const std::string& name, const std::string& recipe,
                                    const std::function<bool(const std::filesystem::path&)>& make) {
    const std::filesystem::path file =
        Folder() / (name + "-" + std::to_string(std::hash<std::string>{}(recipe) % 1000000007) + ".mp4");
    if (std::filesystem::exists(file)) return file;
    const std::filesystem::path part = file.string() + ".part" + std::to_string(getpid());
    if (!make(part)) {
        std::filesystem::remove(part);
        ADD_FAILURE() << "could not make the test video " << name << " (is ffmpeg installed?)";
        return file;
    }
    std::filesystem::rename(part, file);
    return file;
}

inline constexpr int kFrames = 20;
inline constexpr double kFrameRate = 10;
inline constexpr int kWidth = 32;
inline constexpr int kHeight = 24;

// The video ffmpeg makes with `arguments` (the output file follows them), made once.
inline std::filesystem::path Encoded(const std::string& name, const std::vector<std::string>& arguments) {
    std::string recipe;
    for (const std::string& argument : arguments) recipe += argument + '\n';
    return Cached(name, recipe, [&](const std::filesystem::path& path) {
        std::vector<std::string> command{"ffmpeg", "-hide_banner", "-loglevel", "error", "-y"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        command.push_back(path.string());
        const dalbo::interop::ProcessResult run = dalbo::interop::RunProcess(command);
        if (run.exitCode != 0) ADD_FAILURE() << "ffmpeg: " << run.err;
        return run.exitCode == 0;
    });
}

inline std::filesystem::path CountingVideo() {
    return Encoded("counting", {"-f", "lavfi", "-i", "color=c=black:size=32x24:rate=10:duration=2,geq=r='N*12':g='128':b='0'",
                                "-f", "lavfi", "-i", "sine=frequency=440:duration=2",
                                "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", "-f", "mp4"});
}

// A portrait video, 24 x 32 pixels, 1 s at 10 frames per second, without sound.
inline std::filesystem::path PortraitVideo() {
    return Encoded("portrait", {"-f", "lavfi", "-i", "color=c=blue:size=24x32:rate=10:duration=1",
                                "-c:v", "libx264", "-pix_fmt", "yuv420p", "-f", "mp4"});
}

// The first 3000 bytes of CountingVideo: its index (at the end) is missing.
inline std::filesystem::path TruncatedVideo() {
    const std::filesystem::path whole = CountingVideo();
    return Cached("truncated", "first 3000 bytes of " + whole.filename().string(), [&](const std::filesystem::path& path) {
        std::ifstream in(whole, std::ios::binary);
        std::string bytes(3000, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(path, std::ios::binary).write(bytes.data(), in.gcount());
        return in.gcount() == 3000;
    });
}

// The frame a picture of CountingVideo shows, from the red of a pixel (0xRRGGBBAA).
inline int FrameOfRed(std::uint32_t pixel) {
    return static_cast<int>(std::lround(static_cast<double>(pixel >> 24) / 12.0));
}

// Calls `step` (one frame) until `done`, for at most `timeout` of real time; mpv plays in real
// time while the tests' frames run on a fake clock, and gets a millisecond between frames.
inline bool StepUntil(const std::function<void()>& step, const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
    return StepUntilInRealTime(step, done, timeout, std::chrono::milliseconds(1));
}

}  // namespace test_videos
