#pragma once
// Mono 16-bit sound in memory and its WAV file form, with the edits the kit needs: fitting a
// voice to a clip's length and finding where it speaks.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace contentkit {

struct Pcm {
    int rate = 22050;
    std::vector<std::int16_t> samples;

    double Seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0; }
};

// A RIFF/WAVE file, PCM 16-bit mono.
std::vector<std::uint8_t> EncodeWav(const Pcm& sound);
// Reads a PCM 16-bit WAV file (the first channel when there are several); none, with the
// reason, for anything else.
std::optional<Pcm> DecodeWav(const std::vector<std::uint8_t>& bytes, std::string& error);

// Pads with silence or cuts (with a short fade-out) to exactly `count` samples.
void FitLength(Pcm& sound, std::size_t count);

// For each window of `windowSeconds`, whether the sound is loud there (speech, a note).
std::vector<bool> LoudWindows(const Pcm& sound, double windowSeconds);
// The time in seconds after the last loud window (0 for silence).
double AudibleSeconds(const Pcm& sound);

}  // namespace contentkit
