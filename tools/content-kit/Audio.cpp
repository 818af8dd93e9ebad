/*
 * Turns Pcm sound into WAV bytes and back, fits it to a length and measures where it is loud.
 * EncodeWav writes a fixed 44-byte header and then the samples, while DecodeWav walks the chunks
 * of a file and so accepts other layouts too. AudibleSeconds builds on LoudWindows, looking for
 * the last window that passes the threshold.
 */
#include "Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace contentkit {
namespace {

// Writes the lowest byte first, as WAV requires, whatever the machine's own byte order: 0x01020304
// becomes 04 03 02 01.
void PutUint32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}
void PutUint16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
// Reads four bytes without a bounds check, so the caller must know they exist. The top byte is
// made unsigned before its shift because 128 or more would reach the sign bit of an int.
std::uint32_t Uint32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
std::uint16_t Uint16At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

constexpr double kLoudWindow = 0.05;
// Loud: a window's mean level above 3 % of full scale.
constexpr double kLoudLevel = 0.03 * 32768;

}  // namespace

std::vector<std::uint8_t> EncodeWav(const Pcm& sound) {
    const auto dataSize = static_cast<std::uint32_t>(sound.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataSize);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts what follows this field: the 44 header bytes less the first 8, plus the
    // data. One second at 22050 Hz has 44100 data bytes, so 44136 is written.
    PutUint32(out, 36 + dataSize);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutUint32(out, 16);
    PutUint16(out, 1);  // PCM
    PutUint16(out, 1);  // mono
    PutUint32(out, static_cast<std::uint32_t>(sound.rate));
    // Bytes per second: one channel of two bytes per sample. The next two fields are the bytes per
    // frame and the bits per sample.
    PutUint32(out, static_cast<std::uint32_t>(sound.rate * 2));
    PutUint16(out, 2);
    PutUint16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutUint32(out, dataSize);
    for (std::int16_t sample : sound.samples) PutUint16(out, static_cast<std::uint16_t>(sample));
    return out;
}

std::optional<Pcm> DecodeWav(const std::vector<std::uint8_t>& bytes, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return std::nullopt;
    }
    // All stay 0 until a "fmt " chunk is read, so a "data" chunk that comes before it fails the
    // format check.
    int channels = 0, bits = 0, format = 0, rate = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = Uint32At(bytes, at + 4);
        const std::size_t body = at + 8;
        // Speech programs that write to a pipe leave the sizes at their maximum: take what is there.
        const std::size_t available = std::min<std::size_t>(size, bytes.size() - body);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && available >= 16) {
            format = Uint16At(bytes, body);
            channels = Uint16At(bytes, body + 2);
            rate = static_cast<int>(Uint32At(bytes, body + 4));
            bits = Uint16At(bytes, body + 14);
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            if (format != 1 || bits != 16 || channels < 1 || rate <= 0) {
                error = "the WAV file is not 16-bit PCM";
                return std::nullopt;
            }
            Pcm sound;
            sound.rate = rate;
            // Counts whole frames only: 10 available bytes of stereo, at 4 bytes a frame, give 2
            // frames and the rest is dropped.
            const std::size_t frames = available / (2 * static_cast<std::size_t>(channels));
            sound.samples.resize(frames);
            for (std::size_t i = 0; i < frames; ++i)
                sound.samples[i] = static_cast<std::int16_t>(Uint16At(bytes, body + i * 2 * channels));
            return sound;
        }
        // Chunks are padded to an even length and the size leaves the padding out: a body of 5
        // bytes is followed by the next chunk 6 bytes on.
        at = body + size + (size & 1);
    }
    error = "the WAV file has no sound data";
    return std::nullopt;
}

void FitLength(Pcm& sound, std::size_t count) {
    if (sound.samples.size() > count) {
        sound.samples.resize(count);
        // The fade lasts a twentieth of a second, 1102 samples at 22050 Hz, or the whole sound if
        // that is shorter. `i` runs backwards from the end, so the last sample becomes 0 and the
        // level rises towards the start of the fade.
        const std::size_t fade = std::min<std::size_t>(count, static_cast<std::size_t>(sound.rate / 20));
        for (std::size_t i = 0; i < fade; ++i) {
            std::int16_t& sample = sound.samples[count - 1 - i];
            sample = static_cast<std::int16_t>(sample * static_cast<double>(i) / static_cast<double>(fade));
        }
    }
    sound.samples.resize(count, 0);
}

std::vector<bool> LoudWindows(const Pcm& sound, double windowSeconds) {
    // At least one sample, because a window of 0 would keep the loop below from advancing. At
    // 16000 Hz, 0.05 seconds make 800 samples.
    const auto window = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(windowSeconds * sound.rate)));
    std::vector<bool> loud;
    for (std::size_t start = 0; start < sound.samples.size(); start += window) {
        const std::size_t end = std::min(sound.samples.size(), start + window);
        double sum = 0;
        for (std::size_t i = start; i < end; ++i) sum += std::abs(static_cast<int>(sound.samples[i]));
        // The last window may be shorter and is divided by its own length, so it is judged by the
        // same level. The limit is 983.04: a mean of 984 is loud, 983 is not.
        loud.push_back(sum / static_cast<double>(end - start) > kLoudLevel);
    }
    return loud;
}

double AudibleSeconds(const Pcm& sound) {
    const std::vector<bool> loud = LoudWindows(sound, kLoudWindow);
    // Searches from the end; `i` is one past the window tested, so it counts the windows up to
    // that window's end. With window 5 the last loud one, `i` is 6 and the result 0.3 seconds. The
    // minimum matters when the last window is only partly filled.
    for (std::size_t i = loud.size(); i > 0; --i)
        if (loud[i - 1]) return std::min(sound.Seconds(), static_cast<double>(i) * kLoudWindow);
    return 0;
}

}  // namespace contentkit
