/*
 * Writes a song's tune and face to the scratch folder, describes a plain colour and a "life"
 * pattern as generated inputs, and has one ffmpeg run combine the four into the video. A single
 * generator serves the whole song: the tune draws from it first and the pattern's seed comes
 * after, so a change in how many numbers the tune takes also changes the picture.
 */
#include "Video.h"

#include "Audio.h"
#include "CharacterArt.h"
#include "engine/platform/ChildProcess.h"
#include "Png.h"
#include "Random.h"
#include "Synth.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace contentkit {
namespace {

constexpr const char* kEncoder = "ffmpeg";
constexpr int kFrameRate = 15;

// A file that cannot be opened leaves the stream failed, so the check after the write covers both
// the opening and the write call.
void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(file.string() + ": cannot be written");
}

// Expects channels in 0..1, which round to two hex digits each: (1, 0.5, 0) gives "0xff8000".
std::string Hex(Rgba colour) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02x%02x%02x", static_cast<int>(std::lround(colour.r * 255)),
                  static_cast<int>(std::lround(colour.g * 255)), static_cast<int>(std::lround(colour.b * 255)));
    return text;
}

}  // namespace

bool HaveVideoEncoder() { return engine::FindProgram(kEncoder).has_value(); }

void MakeSongVideo(const SongPlan& song, std::uint64_t seed, const std::filesystem::path& scratch,
                   const std::filesystem::path& file) {
    Random random(seed, "song " + song.id);
    const std::filesystem::path tune = scratch / (song.id + ".wav");
    const std::filesystem::path face = scratch / (song.id + ".png");
    WriteBytes(tune, EncodeWav(Tune(random, song.seconds)));
    // The picture starts transparent, so the floor shows around the face when it is laid over it.
    Image picture(96, 96);
    DrawFace(picture, {48, 54}, 34, song.colour, true);
    WriteBytes(face, EncodePng(picture));

    const std::string seconds = std::to_string(song.seconds);
    const std::string rate = std::to_string(kFrameRate);
    const std::string background = "color=c=" + Hex(song.colour.Lighter(0.35f)) + ":s=" + std::to_string(kVideoWidth) +
                                   "x" + std::to_string(kVideoHeight) + ":r=" + rate + ":d=" + seconds;
    // The 160x90 pattern sits at (10, 220) in the 180x320 frame, which leaves a margin of 10
    // pixels left, right and below.
    const std::string pattern = "life=s=160x90:r=" + rate + ":seed=" + std::to_string(random.Next() % 1000000) +
                                ":mold=10:ratio=0.3:life_color=" + Hex(song.colour.Darker(0.3f)) +
                                ":death_color=" + Hex(song.colour.Lighter(0.6f)) + ":mold_color=" + Hex(song.colour);
    // The numbers are the order of the inputs below: 0 colour, 1 pattern, 2 face, 3 tune. The
    // 96-pixel face moves over x 6..78 and y 70..120, so it stays inside the frame and its lowest
    // edge, 216, stays above the pattern at 220.
    const std::string filter =
        "[0:v][1:v]overlay=x=10:y=220:shortest=1[floor];"
        "[floor][2:v]overlay=x='42+36*sin(t*2)':y='70+50*abs(sin(t*3))':shortest=1,format=yuv420p[video]";
    std::string error;
    // The face is a single picture, so it needs -loop to last; without it, shortest=1 would end
    // the video after one frame.
    const bool made = engine::RunProgram(
        {kEncoder, "-nostdin", "-hide_banner", "-loglevel", "error", "-y",
         "-f", "lavfi", "-i", background, "-f", "lavfi", "-i", pattern, "-loop", "1", "-framerate", rate,
         "-i", face.string(), "-i", tune.string(), "-filter_complex", filter, "-map", "[video]", "-map", "3:a",
         "-t", seconds, "-c:v", "libx264", "-preset", "veryfast", "-crf", "28", "-threads", "1", "-filter_threads", "1",
         "-c:a", "aac", "-b:a", "48k", "-ac", "1", "-fflags", "+bitexact", "-flags:v", "+bitexact",
         "-flags:a", "+bitexact", "-map_metadata", "-1", "-movflags", "+faststart", file.string()},
        error);
    if (!made) throw std::runtime_error("the video of " + song.id + " could not be made: " + error);
}

}  // namespace contentkit
