#pragma once
// A sound or a piece of music as its encoded file (WAV or Ogg Vorbis) with the facts read from
// its header: length, sample rate, channels. The audio layer decodes the bytes when it plays
// the clip. Main thread only.
#include "engine/assets/AssetObject.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class AudioFormat { Wav, OggVorbis };

class AudioClip : public AssetObject {
public:
    AudioClip(std::string name, AudioFormat format, std::vector<std::uint8_t> bytes, double lengthSeconds,
              int frequency, int channels);

    // Reads the header of a WAV (PCM or IEEE float) or Ogg Vorbis file held in memory. Null
    // with `error` set (naming `name`) when the bytes are neither or the header is damaged.
    static std::shared_ptr<AudioClip> Read(std::string name, std::vector<std::uint8_t> bytes, std::string& error);

    AudioFormat Format() const { return format_; }
    // The encoded file; empty once invalidated.
    std::span<const std::uint8_t> Bytes() const { return bytes_; }
    double LengthSeconds() const { return lengthSeconds_; }
    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }

protected:
    void ReleaseContent() override;

private:
    AudioFormat format_;
    std::vector<std::uint8_t> bytes_;
    double lengthSeconds_;
    int frequency_;
    int channels_;
};

}  // namespace engine
