/*
 * Gives AudioClip::Read() WAV and Ogg Vorbis files built in memory and checks the facts it takes
 * from their headers. Damaged files are made by cutting or changing bytes at known offsets of a
 * good one. A refused file yields no clip and an error with the clip's name.
 */
#include "engine/audio/AudioClip.h"

#include "AssetTestFiles.h"

#include <gmock/gmock.h>

namespace engine::test {
namespace {

using ::testing::HasSubstr;

TEST(AudioClipTest, AWavFileGivesItsLengthRateAndChannels) {
    std::string error;
    auto clip = AudioClip::Read("click", Wav(1.5, 8000, 2), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Format(), AudioFormat::Wav);
    EXPECT_DOUBLE_EQ(clip->LengthSeconds(), 1.5);
    EXPECT_EQ(clip->Frequency(), 8000);
    EXPECT_EQ(clip->Channels(), 2);
}

// The header still promises 16000 bytes, but 8000 are there. At 2 bytes a frame these are 4000
// frames, or 0.5 seconds at 8000 Hz, so the length follows the data present and not the header.
TEST(AudioClipTest, AWavCutOffInItsDataIsAsLongAsTheSamplesThatAreThere) {
    Bytes wav = Wav(1.0, 8000, 1);
    wav.resize(44 + 8000);  // half of the 16000 data bytes
    std::string error;
    auto clip = AudioClip::Read("cut", std::move(wav), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_DOUBLE_EQ(clip->LengthSeconds(), 0.5);
}

TEST(AudioClipTest, AnOggVorbisFileGivesTheLastPagesPosition) {
    std::string error;
    auto clip = AudioClip::Read("theme", OggVorbis(48000 * 2 + 24000, 48000, 1), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->Format(), AudioFormat::OggVorbis);
    // The last page stands at 120000 samples, and 120000 / 48000 is 2.5.
    EXPECT_DOUBLE_EQ(clip->LengthSeconds(), 2.5);
    EXPECT_EQ(clip->Frequency(), 48000);
}

TEST(AudioClipTest, OtherOrDamagedFilesAreRefusedNamingTheClip) {
    Bytes noFormat = Wav(1.0, 8000, 1);
    // Offset 12 comes right after "RIFF", the size and "WAVE", so the file is still recognised as
    // a WAV and fails at the next step.
    noFormat[12] = 'X';  // the "fmt " chunk is no longer one
    Bytes shortOgg = OggVorbis(100, 8000, 1);
    // A page header with its one-entry segment table takes 28 bytes, so 20 end inside it, after
    // the "OggS" mark that identifies the format.
    shortOgg.resize(20);
    Bytes notVorbis = OggVorbis(100, 8000, 1);
    // The first packet starts at offset 28 with its type byte, which puts the "v" at 29.
    notVorbis[29] = 'x';  // "vorbis" -> "xorbis"
    struct Case {
        const char* what;
        Bytes bytes;
        const char* expected;
    };
    const Case cases[] = {
        {"text", ToBytes("hello, this is not audio"), "not a WAV or Ogg Vorbis file"},
        {"empty", {}, "not a WAV or Ogg Vorbis file"},
        {"no format chunk", noFormat, "no valid format chunk"},
        {"short ogg", shortOgg, "first page is cut off"},
        {"other ogg codec", notVorbis, "not an Ogg Vorbis stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(AudioClip::Read("voice", c.bytes, error));
        EXPECT_THAT(error, HasSubstr(c.expected));
        EXPECT_THAT(error, HasSubstr("voice"));
    }
}

}  // namespace
}  // namespace engine::test
