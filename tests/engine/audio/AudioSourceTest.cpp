#include "engine/audio/AudioSource.h"

#include "../EngineFixture.h"
#include "../assets/AssetTestFiles.h"
#include "audio/MixerOutput.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

#include <gmock/gmock.h>

namespace engine::test {
namespace {

enum class Output { Silent, Mixer };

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
        if (GetParam() == Output::Mixer) {
            ASSERT_TRUE(OpenAudioDevice());
        }
    }
    void TearDown() override { CloseAudioDevice(); }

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

INSTANTIATE_TEST_SUITE_P(Outputs, AudioSourceTest, ::testing::Values(Output::Silent, Output::Mixer),
                         [](const auto& info) { return info.param == Output::Silent ? "Silent" : "Mixer"; });

}  // namespace
}  // namespace engine::test
