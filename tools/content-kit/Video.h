#pragma once
// Song videos, made with ffmpeg in a child process: a small portrait MP4 (H.264 and AAC) with
// the song's face bouncing over its colour and a "life" pattern from the song's seed, and the
// kit's tune as the sound. Encoded single-threaded with ffmpeg's bit-exact flags and without
// metadata, so the same song gives the same bytes.
#include "Plan.h"

#include <filesystem>

namespace contentkit {

constexpr int kVideoWidth = 180;
constexpr int kVideoHeight = 320;

bool HaveVideoEncoder();

// Writes the video to `file`; `scratch` is a folder for the inputs (left behind for the
// caller to remove). Throws std::runtime_error with ffmpeg's message on failure.
void MakeSongVideo(const SongPlan& song, std::uint64_t seed, const std::filesystem::path& scratch,
                   const std::filesystem::path& file);

}  // namespace contentkit
