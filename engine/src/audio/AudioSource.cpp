/*
 * Plays one main clip and a list of one-shots through the current audio output, and keeps their
 * time itself, so sounds also run out when no device is open. Play and PlayOneShot start voices;
 * Update then applies volume changes, advances the clocks and ends what is over. Pausing the main
 * clip holds the one-shots too. The output is looked up anew for each call, since the device may
 * open or close in between.
 */
#include "engine/audio/AudioSource.h"

#include "AudioOutput.h"
#include "engine/assets/AssetFields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

const ComponentRegistration<AudioSource> kAudioSource("AudioSource", [](TypeBuilder<AudioSource>& type) {
    type.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake);
});

detail::AudioOutput& Output() { return detail::CurrentAudioOutput(); }

}  // namespace

float AudioSource::ClampedVolume() const { return std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::Play() {
    if (!clip) {
        log::Error("AudioSource on \"{0}\" has no clip to play", Name());
        return;
    }
    if (!IsActiveAndEnabled()) {
        log::Warning("AudioSource on \"{0}\" cannot play \"{1}\" while it is disabled or its object inactive", Name(),
                     clip->Name());
        return;
    }
    if (voice_) Output().Stop(voice_);
    // Clip and loop are copied here, so changing the public fields during playback has no effect
    // until the next Play.
    playing_ = clip;
    looping_ = loop;
    position_ = 0;
    playFrame_ = engine::Time::FrameCount();
    appliedVolume_ = ClampedVolume();
    voice_ = Output().Start(playing_, appliedVolume_, looping_, detail::VoiceKind::Source);
    // The state is Playing even if no voice was started; Update then ends the clip by its length
    // alone.
    state_ = State::Playing;
}

// Works only while the main clip plays: when it is stopped, running one-shots go on.
void AudioSource::Pause() {
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    if (voice_) Output().Pause(voice_);
    for (const OneShot& shot : oneShots_) Output().Pause(shot.voice);
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    if (voice_) Output().Resume(voice_);
    for (const OneShot& shot : oneShots_) Output().Resume(shot.voice);
}

void AudioSource::Stop() {
    EndClip();
    for (const OneShot& shot : oneShots_) Output().Stop(shot.voice);
    oneShots_.clear();
}

// Ends the main clip only. Stop also ends the one-shots, while SetClip and a clip that runs out
// leave them playing.
void AudioSource::EndClip() {
    if (voice_) Output().Stop(voice_);
    voice_ = 0;
    playing_.reset();
    state_ = State::Stopped;
    position_ = 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> sound, float volumeScale) {
    if (!sound) {
        log::Error("AudioSource on \"{0}\": PlayOneShot was given no clip", Name());
        return;
    }
    if (!IsActiveAndEnabled()) {
        log::Warning("AudioSource on \"{0}\" cannot play \"{1}\" while it is disabled or its object inactive", Name(),
                     sound->Name());
        return;
    }
    detail::VoiceId voice = Output().Start(sound, ClampedVolume() * volumeScale, false, detail::VoiceKind::OneShot);
    // The scale is kept so that ApplyVolume can combine it with a later source volume. A sound
    // that got no voice is not tracked.
    if (voice) oneShots_.push_back({voice, volumeScale, sound->LengthSeconds(), engine::Time::FrameCount()});
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> newClip) {
    EndClip();
    clip = std::move(newClip);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    const double delta = engine::Time::UnscaledDeltaTime();
    const std::int64_t frame = engine::Time::FrameCount();
    ApplyVolume();
    if (state_ == State::Playing) {
        // The frame in which Play was called is left out, because its delta is time from before
        // the sound began.
        if (frame != playFrame_) position_ += delta;
        const double length = playing_->LengthSeconds();
        if (voice_ && Output().Ended(voice_)) EndClip();
        else if (looping_ && length > 0) position_ = std::fmod(position_, length);
        else if (position_ >= length) EndClip();
    }
    if (state_ != State::Paused) AdvanceOneShots(delta);
}

void AudioSource::AdvanceOneShots(double delta) {
    const std::int64_t frame = engine::Time::FrameCount();
    // A shot goes when its time is up or its voice has ended, whichever comes first. Stop is
    // called in both cases so that the output forgets the voice.
    std::erase_if(oneShots_, [&](OneShot& shot) {
        if (frame != shot.startFrame) shot.remaining -= delta;
        if (shot.remaining > 0 && !Output().Ended(shot.voice)) return false;
        Output().Stop(shot.voice);
        return true;
    });
}

void AudioSource::ApplyVolume() {
    const float wanted = ClampedVolume();
    // Update calls this each time, so the output is only bothered when the clamped volume has
    // changed.
    if (wanted == appliedVolume_) return;
    appliedVolume_ = wanted;
    if (voice_) Output().SetVolume(voice_, wanted);
    for (const OneShot& shot : oneShots_) Output().SetVolume(shot.voice, wanted * shot.volumeScale);
}

}  // namespace engine
