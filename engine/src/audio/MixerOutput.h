#pragma once
// The SDL2_mixer output. Clips are decoded from their bytes in memory: into a chunk (kept per
// clip while the clip lives) played on a mixer channel, or — for a source's long Ogg Vorbis
// clip, such as background music — streamed as the mixer's one music stream. The mixer's
// finish callbacks run on the audio thread; they only count finishes per channel in atomics,
// which the main thread compares with the count it saw when it started a voice.
// Main thread only, except those callbacks.
#include "AudioOutput.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine::detail {

class MixerOutput final : public AudioOutput {
public:
    static constexpr int kChannels = 32;
    // Ogg Vorbis clips at least this long are streamed when the music stream is free.
    static constexpr double kStreamSeconds = 20;

    // Opens the device; null with `error` when it cannot.
    static std::unique_ptr<MixerOutput> Open(std::string& error);
    ~MixerOutput() override;  // stops everything and closes the device
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;

    VoiceId Start(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop, VoiceKind kind) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool Ended(VoiceId voice) const override;

    // Voices started and not yet stopped, and of those the streamed ones (for tests).
    int VoiceCount() const { return static_cast<int>(voices_.size()); }
    int StreamedVoiceCount() const;

private:
    struct Voice {
        VoiceId id = 0;
        int channel = -1;  // -1: the music stream
        unsigned finishesAtStart = 0;
        std::shared_ptr<const AudioClip> clip;  // keeps the chunk cached while it plays
        _Mix_Music* music = nullptr;
        std::vector<std::uint8_t> musicBytes;  // the stream reads them while it plays
    };
    struct Cached {
        std::weak_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };

    MixerOutput() = default;
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    Mix_Chunk* ChunkOf(const std::shared_ptr<const AudioClip>& clip);
    int FreeChannel() const;
    bool StartMusic(Voice& voice, float volume, bool loop);
    bool StartChannel(Voice& voice, float volume, bool loop);
    void ForgetDeadChunks();

    std::vector<std::unique_ptr<Voice>> voices_;
    std::map<const AudioClip*, Cached> chunks_;
};

}  // namespace engine::detail
