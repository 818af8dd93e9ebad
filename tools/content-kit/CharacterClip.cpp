/*
 * Writes a call's animation as JSON tracks, each a list of timed keys for one property of one
 * object. Body, arms, eyes and mouth are handled in turn: a Track collects the keys in order of
 * time and is then moved into the list. The voice sets the timing, through its length and its loud
 * windows, and the random source is used for the blinks alone.
 */
#include "CharacterClip.h"

#include "CharacterLayout.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace contentkit {
namespace {

using Json = nlohmann::ordered_json;

// Three decimals keep sums such as 0.1 * 3 from being written with a long tail of digits.
double Round(double value) { return std::round(value * 1000) / 1000; }

class Track {
public:
    Track(std::string path, std::string property) : path_(std::move(path)), property_(std::move(property)) {}

    void Key(double time, Json value) {
        keys_.push_back(Json{{"time", Round(time)}, {"value", std::move(value)}});
    }
    void Vector(double time, double x, double y, double z) { Key(time, Json::array({Round(x), Round(y), Round(z)})); }
    Json ToJson() && { return Json{{"path", path_}, {"property", property_}, {"keys", std::move(keys_)}}; }

private:
    std::string path_;
    std::string property_;
    // Starts as an array so that a track without keys is written as [] and not as null.
    Json keys_ = Json::array();
};

// The right arm waves from `start` for about two seconds.
void Wave(Track& arm, double start) {
    const double rest = layout::kArmRestAngle;
    arm.Vector(start, 0, 0, rest);
    const double times[] = {0.4, 0.7, 1.0, 1.3, 1.6};
    // The angle goes 140, 110, 140, 110, 140 and is back at rest 2.1 seconds after the start.
    for (std::size_t i = 0; i < std::size(times); ++i) arm.Vector(start + times[i], 0, 0, i % 2 == 0 ? 140 : 110);
    arm.Vector(start + 2.1, 0, 0, rest);
}

}  // namespace

std::string MakeCharacterClip(const std::string& assetPath, const Pcm& voice, Random& random) {
    const double length = voice.Seconds();
    const std::string pictures = assetPath + "/";
    Json tracks = Json::array();

    Track body(layout::kBody, "position");
    const auto& [x, y, z] = layout::kBodyPosition;
    for (int step = 0; step * 0.5 <= length; ++step) body.Vector(step * 0.5, x, y + (step % 2) * layout::kBobHeight, z);
    tracks.push_back(std::move(body).ToJson());

    Track armR(layout::kArmR, "rotation");
    Wave(armR, 0.2);
    // The goodbye wave ends 0.3 seconds before the clip does. From 9 seconds on it starts at 6.6
    // or later, well after the first wave has ended at 2.3, so the keys stay in order.
    if (length >= 9) Wave(armR, length - 2.4);
    tracks.push_back(std::move(armR).ToJson());

    Track armL(layout::kArmL, "rotation");
    for (int step = 0; step * 2.0 <= length; ++step) armL.Vector(step * 2.0, 0, 0, -layout::kArmRestAngle - (step % 2) * 12);
    tracks.push_back(std::move(armL).ToJson());

    // Both eyes blink together every few seconds.
    std::vector<double> blinks;
    // The times are drawn once for both eyes. A blink lasts 0.15 seconds and starts more than 0.3
    // before the end, so the eyes are open again when the clip ends.
    for (double time = random.Between(1.0, 2.5); time < length - 0.3; time += random.Between(2.2, 4.0)) blinks.push_back(time);
    for (const char* eye : {layout::kEyeL, layout::kEyeR}) {
        Track track(eye, "sprite");
        track.Key(0, pictures + layout::kEyeOpen);
        for (double time : blinks) {
            track.Key(time, pictures + layout::kEyeClosed);
            track.Key(time + 0.15, pictures + layout::kEyeOpen);
        }
        tracks.push_back(std::move(track).ToJson());
    }

    // The mouth opens and closes every tenth of a second while the voice is loud.
    constexpr double kWindow = 0.1;
    Track mouth(layout::kMouth, "sprite");
    const std::vector<bool> loud = LoudWindows(voice, kWindow);
    auto open = [&loud](std::size_t window) { return loud[window] && window % 2 == 0; };
    // A key is written only where the picture changes: loud windows 4 to 7 give open, closed,
    // open, closed. Testing i == 0 first gives the track its starting key and keeps i - 1 from
    // wrapping around.
    for (std::size_t i = 0; i < loud.size(); ++i)
        if (i == 0 || open(i) != open(i - 1))
            mouth.Key(static_cast<double>(i) * kWindow, pictures + (open(i) ? layout::kMouthOpen : layout::kMouthClosed));
    tracks.push_back(std::move(mouth).ToJson());

    Json clip = {{"length", Round(length)}, {"tracks", std::move(tracks)}};
    return clip.dump(1) + "\n";
}

}  // namespace contentkit
