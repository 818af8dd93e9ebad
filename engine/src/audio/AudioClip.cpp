/*
 * Recognises WAV and Ogg Vorbis data by its leading bytes and works out length, rate and channels
 * without decoding samples. A format reader has three outcomes: nullopt when the signature is not
 * its own, a filled Header on success, and an empty Header with `problem` set when the format
 * matches but the content cannot be used. Read tries WAV, then Ogg, and turns the outcome into a
 * clip or an error. The clip keeps the encoded bytes, which the audio output decodes later.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

namespace engine {
namespace {

// Puts the value together byte by byte, so neither the host's byte order nor alignment matters:
// 0x44 0xAC 0x00 0x00 gives 44100.
std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint64_t Le64(const std::uint8_t* p) { return Le32(p) | (std::uint64_t{Le32(p + 4)} << 32); }
// Has no bounds check: the caller must make sure that tag.size() bytes are there.
bool Tag(const std::uint8_t* p, std::string_view tag) { return std::memcmp(p, tag.data(), tag.size()) == 0; }

struct Header {
    AudioFormat format;
    double length;
    int frequency;
    int channels;
};

// RIFF/WAVE: the "fmt " chunk gives the layout, the "data" chunk the samples. A data size
// larger than the file (a recording that was cut off, or one written as a stream) is taken as
// the bytes that are there.
std::optional<Header> ReadWav(std::span<const std::uint8_t> b, std::string& problem) {
    if (b.size() < 12 || !Tag(b.data(), "RIFF") || !Tag(b.data() + 8, "WAVE")) return std::nullopt;
    std::size_t at = 12;
    int channels = 0, frequency = 0, blockAlign = 0;
    // A chunk starts with 8 bytes, its tag and its body size; a rest too short for that ends the
    // walk.
    while (at + 8 <= b.size()) {
        const std::uint8_t* chunk = b.data() + at;
        const std::uint64_t size = Le32(chunk + 4);
        const std::size_t body = at + 8;
        if (Tag(chunk, "fmt ")) {
            if (size < 16 || body + 16 > b.size()) {
                problem = "its format chunk is cut off";
                return Header{};
            }
            const std::uint16_t tag = Le16(b.data() + body);
            if (tag != 1 && tag != 3 && tag != 0xFFFE) {
                problem = "its sample encoding " + std::to_string(tag) + " is not PCM or float";
                return Header{};
            }
            channels = Le16(b.data() + body + 2);
            frequency = static_cast<int>(Le32(b.data() + body + 4));
            blockAlign = Le16(b.data() + body + 12);
        } else if (Tag(chunk, "data")) {
            // The first data chunk ends the walk, so the format must come before it. This check
            // also keeps zero out of the divisions below.
            if (channels <= 0 || frequency <= 0 || blockAlign <= 0) {
                problem = "it has no valid format chunk before its data";
                return Header{};
            }
            const std::uint64_t available = std::min<std::uint64_t>(size, b.size() - body);
            // blockAlign is the bytes of one frame, a sample for each channel, and the integer
            // division drops a partial frame: 176400 bytes at 4 a frame are 44100 frames, or one
            // second at 44100 Hz.
            return Header{AudioFormat::Wav, static_cast<double>(available / static_cast<std::uint64_t>(blockAlign)) / frequency,
                          frequency, channels};
        }
        // A 5-byte chunk at 12 has its body at 20 and the next chunk at 26, one padding byte
        // included.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    problem = "it has no data chunk";
    return Header{};
}

// Ogg Vorbis: the first page's packet is the identification header (channels, rate); the
// granule position of the stream's last page is its length in samples.
std::optional<Header> ReadOgg(std::span<const std::uint8_t> b, std::string& problem) {
    if (b.size() < 4 || !Tag(b.data(), "OggS")) return std::nullopt;
    if (b.size() < 27) {
        problem = "its first page is cut off";
        return Header{};
    }
    const std::uint32_t serial = Le32(b.data() + 14);
    // The last byte of the fixed 27-byte page header counts the entries of the segment table. The
    // packet follows that table: with one segment it starts at 28.
    const std::size_t segments = b[26];
    const std::size_t packet = 27 + segments;
    // The rate occupies bytes 12 to 15 of the packet, so 16 bytes must be present before anything
    // in it is read.
    if (packet + 16 > b.size() || b[packet] != 1 || !Tag(b.data() + packet + 1, "vorbis")) {
        problem = "it is not an Ogg Vorbis stream";
        return Header{};
    }
    const int channels = b[packet + 11];
    const int frequency = static_cast<int>(Le32(b.data() + packet + 12));
    if (channels <= 0 || frequency <= 0) {
        problem = "its identification header is damaged";
        return Header{};
    }
    // Searches backwards from the last place where a whole page header fits (973 in 1000 bytes),
    // so the first usable match is the latest page. Decrementing inside the condition lets the
    // unsigned index reach 0 and still end the loop. The serial skips pages of other streams in
    // the same file.
    for (std::size_t at = b.size() - 27 + 1; at-- > 0;) {
        if (!Tag(b.data() + at, "OggS") || Le32(b.data() + at + 14) != serial) continue;
        const std::uint64_t granule = Le64(b.data() + at + 6);
        if (granule == ~std::uint64_t{0}) continue;  // a page on which no packet ends
        // A position of 441000 at 44100 Hz is 10 seconds.
        return Header{AudioFormat::OggVorbis, static_cast<double>(granule) / frequency, frequency, channels};
    }
    problem = "it has no page with a position";
    return Header{};
}

}  // namespace

AudioClip::AudioClip(std::string name, AudioFormat format, std::vector<std::uint8_t> bytes, double lengthSeconds,
                     int frequency, int channels)
    : AssetObject(std::move(name)),
      format_(format),
      bytes_(std::move(bytes)),
      lengthSeconds_(lengthSeconds),
      frequency_(frequency),
      channels_(channels) {}

std::shared_ptr<AudioClip> AudioClip::Read(std::string name, std::vector<std::uint8_t> bytes, std::string& error) {
    std::string problem;
    std::optional<Header> header = ReadWav(bytes, problem);
    // A damaged WAV still returns a Header, so it is not tried as Ogg and its own problem gets
    // reported.
    if (!header) header = ReadOgg(bytes, problem);
    if (!header) {
        error = name + ": not a WAV or Ogg Vorbis file";
        return nullptr;
    }
    if (!problem.empty()) {
        error = name + ": the audio file is damaged: " + problem;
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(name), header->format, std::move(bytes), header->length,
                                       header->frequency, header->channels);
}

void AudioClip::ReleaseContent() {
    std::vector<std::uint8_t>().swap(bytes_);
    // With length 0, an AudioSource playing this clip ends it at its next Update, even when
    // looping.
    lengthSeconds_ = 0;
}

}  // namespace engine
