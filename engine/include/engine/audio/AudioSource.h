#pragma once
// Plays audio clips on its object. Registered as "AudioSource" (fields "clip", "volume", "loop",
// "playOnAwake").
//
// Play() starts `clip` from 0; its time moves from the next frame on by each frame's unscaled
// delta (sound plays in real time) while it is not paused, so every output — SDL2_mixer or
// the silent one — keeps the same time. A clip that does not loop ends when its length has
// passed (or when the output reports its sound ran out): IsPlaying() turns false and Time()
// reads 0 again. PlayOneShot adds a short sound on a free channel that the source does not
// wait for; Pause, UnPause and Stop act on it too. A source that becomes disabled or inactive
// stops; one with `playOnAwake` plays each time it is enabled. `loop` is read by Play;
// `volume` (0 to 1) is applied each frame. Main thread only.
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;

    // Starts the clip from its beginning (again, if it plays or is paused). Without a clip, or
    // while disabled: logged, nothing plays.
    void Play();
    // Holds the clip (and the one-shots) where they are.
    void Pause();
    // Goes on from where Pause held it; nothing when not paused.
    void UnPause();
    // Ends the clip and the one-shots and rewinds.
    void Stop();
    // Plays `sound` once at `volume` × `volumeScale`, beside the clip.
    void PlayOneShot(std::shared_ptr<const AudioClip> sound, float volumeScale = 1);

    // The clip plays (a paused clip does not).
    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsPaused() const { return state_ == State::Paused; }
    // Seconds into the clip (within one round of a looping clip); 0 when stopped.
    float Time() const { return static_cast<float>(position_); }
    // Stops, then takes `newClip`.
    void SetClip(std::shared_ptr<const AudioClip> newClip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip; }

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };
    struct OneShot {
        std::uint64_t voice;
        float volumeScale;
        double remaining;  // seconds
        std::int64_t startFrame;
    };

    void EndClip();
    void AdvanceOneShots(double delta);
    void ApplyVolume();
    float ClampedVolume() const;

    State state_ = State::Stopped;
    std::shared_ptr<const AudioClip> playing_;  // the clip Play started
    bool looping_ = false;
    double position_ = 0;
    std::uint64_t voice_ = 0;
    std::int64_t playFrame_ = -1;  // the frame Play was called in: its update does not move the time
    float appliedVolume_ = 1;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
