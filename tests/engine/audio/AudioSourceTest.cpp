/*
 * Drives an AudioSource through play, pause, stop, loop and disable on a clock stepped by hand,
 * and checks the state and time it reports. One parameterized fixture repeats the shared cases
 * with and without an open audio device. A second fixture opens the device for each test and
 * compares the source with SDL2_mixer's own channel and music counters. In both, the speaker
 * object and its source are built as members, before SetUp opens the device.
 */
#include "engine/audio/AudioSource.h"

#include "support/EngineFixture.h"
#include "../assets/AssetTestFiles.h"
#include "OggVorbisFile.h"
#include "audio/MixerOutput.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

#include <SDL_mixer.h>
#include <gmock/gmock.h>

namespace engine::test {
namespace {

enum class Output { Silent, Mixer };

// A failed read is a non-fatal failure: it prints the reader's error, and the caller goes on with
// a null clip.
std::shared_ptr<const AudioClip> Silence(const std::string& name, double seconds) {
    std::string error;
    auto clip = AudioClip::Read(name, Wav(seconds, 8000, 1), error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// The same cases on the silent output and on SDL2_mixer (with SDL_AUDIODRIVER=dummy, as the
// test environment sets it). Clips last seconds, tests run in milliseconds of wall time, so a
// real sound never runs out before the stepped clock says it has.
class AudioSourceTest : public EngineTest, public ::testing::WithParamInterface<Output> {
protected:
    void SetUp() override {
        // The silent runs open no device at all. An ASSERT that fails in SetUp keeps the test body
        // from running, so no mixer case runs without a device.
        if (GetParam() == Output::Mixer) {
            ASSERT_TRUE(OpenAudioDevice());
        }
    }
    // Runs after the silent cases too, where no device was opened.
    void TearDown() override { CloseAudioDevice(); }

    // The order of these members matters: the source is added to the object initialized just
    // before it. Both are references, so the fixture does not own them.
    GameObject& object = GameObject::Create("Speaker");
    AudioSource& source = object.AddComponent<AudioSource>();
    std::shared_ptr<const AudioClip> voice = Silence("voice", 3);
};

TEST_P(AudioSourceTest, KeepsTimeAndEndsAfterTheClipsLength) {
    source.clip = voice;
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0);
    Step(0.5);
    EXPECT_FLOAT_EQ(source.Time(), 0.5f);
    // 0.5 + 4 x 0.5 = 2.5 s of a 3 s clip, so it still plays. The next half second reaches exactly
    // 3 s, which already counts as the end and puts the time back to 0.
    Steps(4, 0.5);
    EXPECT_FLOAT_EQ(source.Time(), 2.5f);
    EXPECT_TRUE(source.IsPlaying());
    Step(0.5);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0);
}

TEST_P(AudioSourceTest, PauseAndUnPauseKeepThePosition) {
    source.clip = voice;
    source.Play();
    Step(1);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    // Ten seconds would outlast the 3 s clip if a pause let its time run on. After it the sums go
    // on from 1 s: 1 + 1.5 = 2.5, and 0.5 more ends the clip.
    Steps(10, 1);
    EXPECT_FLOAT_EQ(source.Time(), 1);
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    Step(1.5);
    EXPECT_FLOAT_EQ(source.Time(), 2.5f);
    Step(0.5);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSourceTest, StopRewinds) {
    source.clip = voice;
    source.Play();
    Step(1);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0);
    source.UnPause();  // nothing to go on with
    EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSourceTest, PlayAgainRestartsFromTheBeginning) {
    source.clip = voice;
    source.Play();
    Step(2);
    // If this Play merely went on, the time after the next step would be 2.5 instead of 0.5.
    source.Play();
    Step(0.5);
    EXPECT_FLOAT_EQ(source.Time(), 0.5f);
    source.Pause();
    source.Play();  // a paused clip starts over too
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0);
}

TEST_P(AudioSourceTest, ALoopingClipGoesOnAndItsTimeWraps) {
    source.clip = voice;
    source.loop = true;
    source.Play();
    // Ten seconds are three full rounds of 3 s and 1 s of the fourth. Wrapping may leave a
    // rounding error, hence the tolerance.
    Steps(10, 1);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 1, 1e-4);
}

TEST_P(AudioSourceTest, SoundKeepsRealTimeWhateverTheTimeScale) {
    source.clip = voice;
    source.Play();
    // Scaled time now stands still, so a source that counted it would stay at 0.
    Time::SetTimeScale(0);
    Step(1);
    EXPECT_FLOAT_EQ(source.Time(), 1);
}

TEST_P(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
    GameObject& speaker = GameObject::Create("Music");
    // Inactive first, so that the clip and playOnAwake are set by the time activation enables the
    // source.
    speaker.SetActive(false);
    auto& music = speaker.AddComponent<AudioSource>();
    music.clip = voice;
    music.playOnAwake = true;
    EXPECT_FALSE(music.IsPlaying());
    speaker.SetActive(true);
    EXPECT_TRUE(music.IsPlaying());
    Step(1);
    speaker.SetActive(false);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(music.Time(), 0);
}

TEST_P(AudioSourceTest, SetClipStopsAndTakesTheNewClip) {
    source.clip = voice;
    source.Play();
    auto other = Silence("other", 1);
    source.SetClip(other);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Clip(), other);
    source.Play();
    // One second ends the new clip but not the 3 s one, which shows that the length of the new
    // clip is in force.
    Step(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_P(AudioSourceTest, PlayingWithoutAClipOrWhileDisabledIsLogged) {
    // Three refusals follow, each with its own message: no clip set, a null one-shot, and a
    // disabled source. The clip is assigned only after the first, so that the last is refused for
    // being disabled and not for lacking a clip.
    LogCapture capture;
    source.Play();
    source.PlayOneShot(nullptr);
    source.clip = voice;
    source.SetEnabled(false);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "AudioSource on \"Speaker\" has no clip to play"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "PlayOneShot was given no clip"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "cannot play \"voice\" while it is disabled"));
}

// The lambda ends the test names in Silent or Mixer instead of an index.
INSTANTIATE_TEST_SUITE_P(Outputs, AudioSourceTest, ::testing::Values(Output::Silent, Output::Mixer),
                         [](const auto& info) { return info.param == Output::Silent ? "Silent" : "Mixer"; });

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// SDL2_mixer itself: its channels, its music stream, and what it reports.
class MixerAudioSourceTest : public EngineTest {
protected:
    void SetUp() override { ASSERT_TRUE(OpenAudioDevice()); }
    void TearDown() override { CloseAudioDevice(); }

    // The cast to a reference throws std::bad_cast when the current output is not the mixer, so
    // call this only while the device is open.
    static detail::MixerOutput& Mixer() { return dynamic_cast<detail::MixerOutput&>(detail::CurrentAudioOutput()); }

    GameObject& object = GameObject::Create("Speaker");
    AudioSource& source = object.AddComponent<AudioSource>();
    std::shared_ptr<const AudioClip> voice = Silence("voice", 3);
    std::shared_ptr<const AudioClip> click = Silence("click", 1);
};

TEST_F(MixerAudioSourceTest, OneShotsPlayOnFreeChannelsBesideTheClip) {
    source.clip = voice;
    source.Play();
    source.PlayOneShot(click);
    source.PlayOneShot(click, 0.5f);
    // One channel for the clip and two for the one-shots. Mix_Playing counts paused channels as
    // well, so Mix_Paused is what shows the pause below.
    EXPECT_EQ(Mix_Playing(-1), 3);
    EXPECT_TRUE(source.IsPlaying());

    source.Pause();
    EXPECT_EQ(Mix_Paused(-1), 3);
    Step(5);  // paused: the one-shots wait too
    source.UnPause();
    EXPECT_EQ(Mix_Paused(-1), 0);
    Step(1);  // the one-shots have run out, the clip goes on
    EXPECT_EQ(Mixer().VoiceCount(), 1);
    EXPECT_EQ(Mix_Playing(-1), 1);

    source.PlayOneShot(click);
    source.Stop();  // ends the one-shots too
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(Mixer().VoiceCount(), 0);
}

TEST_F(MixerAudioSourceTest, VolumeChangesReachThePlayingChannel) {
    source.clip = voice;
    source.volume = 0.5f;
    source.Play();
    // A volume of -1 asks for the channel's volume without changing it. With MIX_MAX_VOLUME at
    // 128, the two checks expect 64 and then 32.
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
    source.volume = 0.25f;
    Step(0.1);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 4);
}

TEST_F(MixerAudioSourceTest, ASoundCutOffByTheMixerEndsThePlay) {
    source.clip = voice;
    source.Play();
    Step(0.5);
    Mix_HaltChannel(-1);  // reported through the channel-finished callback
    // The source is only 0.6 s into a 3 s clip here, so its own clock cannot be what ends it.
    Step(0.1);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Mixer().VoiceCount(), 0);
}

TEST_F(MixerAudioSourceTest, ClosingTheDeviceLeavesSourcesPlayingSilentlyOnTime) {
    source.clip = voice;
    source.Play();
    Step(1);
    CloseAudioDevice();
    Step(1);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 2);
    Step(1);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(MixerAudioSourceTest, LongOggVorbisMusicStreamsAndLoops) {
    std::string error;
    std::shared_ptr<const AudioClip> music = AudioClip::Read("music", EncodeOggVorbis(25), error);
    ASSERT_TRUE(music) << error;
    ASSERT_NEAR(music->LengthSeconds(), 25, 0.01);
    source.clip = music;
    source.loop = true;
    source.Play();
    EXPECT_EQ(Mixer().StreamedVoiceCount(), 1);
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    source.Pause();
    EXPECT_EQ(Mix_PausedMusic(), 1);
    source.UnPause();
    // 60 - 2 x 25 leaves 10 s into the third round.
    Steps(6, 10);  // 60 s: into the third round
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 10, 0.01);
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    // The one music stream is taken: a second long clip is decoded onto a channel.
    GameObject& other = GameObject::Create("Other");
    auto& second = other.AddComponent<AudioSource>();
    second.clip = music;
    second.Play();
    // Mix_Playing counts channels and not the music stream, so the two checks tell the two voices
    // apart.
    EXPECT_EQ(Mixer().StreamedVoiceCount(), 1);
    EXPECT_EQ(Mix_Playing(-1), 1);

    // The second source stays on its channel and does not move over to the freed stream, so no
    // streamed voice is left.
    source.Stop();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(Mixer().StreamedVoiceCount(), 0);
}

TEST_F(MixerAudioSourceTest, AClipWhoseBundleWasUnloadedIsReportedAndEnds) {
    auto clip = std::const_pointer_cast<AudioClip>(Silence("gone", 2));
    clip->Invalidate();
    LogCapture capture;
    source.clip = clip;
    source.Play();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "The sound \"gone\" cannot play: its bundle was unloaded"));
    // Play reports the error at once and starts no voice; the source itself is checked after the
    // next frame.
    EXPECT_EQ(Mixer().VoiceCount(), 0);
    Step(0.1);  // an unloaded clip has no length left
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
}  // namespace engine::test
