// The app's own pictures and sounds in resources/: every sprite and sound that the screens load
// by name is there, decodes the way the app decodes it, has the agreed size, and sounds right
// (levels, loops without a seam, the telephone keys' two tones, the notes' pitches).
#include "support/EngineFixture.h"
#include "../templates/TemplateTestTypes.h"
#include "engine/assets/ResourcesFolder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/render/Texture.h"

#include <SDL_mixer.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace engine::test {
namespace {

// White sprites take their colour from the Image; the others are drawn in full colour.
enum class Paint { Tintable, FullColour };

// One picture by its name without extension, with the exact pixel size and the paint rule it must
// meet.
struct SpriteCase {
    const char* name;
    int width;
    int height;
    Paint paint;
};

// The full list of the sprites folder. Adding, renaming or removing a picture there means changing
// this table too, or the folder test fails.
constexpr SpriteCase kSprites[] = {
    {"icon_call", 128, 128, Paint::Tintable},       {"icon_song", 128, 128, Paint::Tintable},
    {"icon_keypad", 128, 128, Paint::Tintable},     {"icon_download", 128, 128, Paint::Tintable},
    {"icon_cancel", 128, 128, Paint::Tintable},     {"icon_play", 128, 128, Paint::Tintable},
    {"icon_pause", 128, 128, Paint::Tintable},      {"icon_lock", 128, 128, Paint::Tintable},
    {"icon_settings", 128, 128, Paint::Tintable},   {"icon_back", 128, 128, Paint::Tintable},
    {"icon_close", 128, 128, Paint::Tintable},      {"icon_check", 128, 128, Paint::Tintable},
    {"icon_top", 128, 128, Paint::Tintable},        {"icon_hangup", 128, 128, Paint::Tintable},
    {"icon_shuffle", 128, 128, Paint::Tintable},    {"icon_download_all", 128, 128, Paint::Tintable},
    {"icon_trash", 128, 128, Paint::Tintable},      {"icon_bell", 128, 128, Paint::Tintable},
    {"icon_mail", 128, 128, Paint::Tintable},       {"icon_music", 128, 128, Paint::Tintable},
    {"icon_next", 128, 128, Paint::Tintable},       {"icon_prev", 128, 128, Paint::Tintable},
    {"icon_edit", 128, 128, Paint::Tintable},       {"icon_plus", 128, 128, Paint::Tintable},
    {"icon_unlock", 128, 128, Paint::Tintable},     {"icon_back10", 128, 128, Paint::Tintable},
    {"icon_forward10", 128, 128, Paint::Tintable},  {"icon_moon", 128, 128, Paint::Tintable},
    {"button_pill", 320, 120, Paint::Tintable},     {"popup_frame", 640, 480, Paint::Tintable},
    {"tab_mark", 160, 40, Paint::Tintable},         {"progress_track", 400, 40, Paint::Tintable},
    {"progress_fill", 400, 40, Paint::Tintable},    {"toggle_on", 160, 96, Paint::Tintable},
    {"toggle_off", 160, 96, Paint::Tintable},       {"check_on", 96, 96, Paint::Tintable},
    {"check_off", 96, 96, Paint::Tintable},         {"round_shadow", 256, 256, Paint::Tintable},
    {"xylophone_key", 180, 180, Paint::Tintable},   {"logo", 512, 512, Paint::FullColour},
    {"dalbo_face", 256, 256, Paint::FullColour},    {"tutorial_1", 640, 640, Paint::FullColour},
    {"tutorial_2", 640, 640, Paint::FullColour},    {"tutorial_3", 640, 640, Paint::FullColour},
    {"tutorial_4", 640, 640, Paint::FullColour},    {"tutorial_5", 640, 640, Paint::FullColour},
    {"gate_red", 240, 240, Paint::FullColour},      {"gate_yellow", 240, 240, Paint::FullColour},
    {"gate_blue", 240, 240, Paint::FullColour},     {"phone_key", 180, 180, Paint::FullColour},
    {"piano_key", 180, 180, Paint::FullColour},     {"keypad_effect", 600, 200, Paint::FullColour},
    {"ringing_ring", 512, 512, Paint::FullColour},  {"thumb_placeholder", 256, 256, Paint::FullColour},
    {"event_placeholder", 620, 800, Paint::FullColour},
};

// Inside this namespace the plain name ResourcesFolder is the function that gives the path, so the
// engine's class of the same name has to be written out in full.
class BuiltinArtTest : public EngineTest {
protected:
    ::engine::ResourcesFolder folder{ResourcesFolder()};
};

TEST_F(BuiltinArtTest, EverySpriteIsAPictureOfItsSizeAndPaint) {
    for (const SpriteCase& sprite : kSprites) {
        SCOPED_TRACE(sprite.name);
        auto loaded = folder.Load(std::string("UI/Sprites/") + sprite.name, AssetType::Texture);
        ASSERT_TRUE(loaded) << loaded.error;
        auto texture = loaded.asset.As<Texture>();
        // Fatal, because the limits below are worked out from the table's size and would mean
        // nothing for a picture of another size.
        ASSERT_EQ(texture->Width(), sprite.width);
        ASSERT_EQ(texture->Height(), sprite.height);

        int drawn = 0, coloured = 0, white = 0, solid = 0;
        const auto& px = texture->Pixels();
        // Four bytes a pixel: red, green, blue, alpha.
        for (std::size_t i = 0; i < px.size(); i += 4) {
            const int r = px[i], g = px[i + 1], b = px[i + 2], a = px[i + 3];
            // Almost invisible pixels are left out, since whatever colour they hold would hardly
            // show.
            if (a < 8) continue;
            ++drawn;
            // The spread between the strongest and weakest channel measures colour. Any grey gives
            // 0, while (255, 240, 230) gives 25 and counts as coloured.
            if (std::max({r, g, b}) - std::min({r, g, b}) > 24) ++coloured;
            // White is judged on nearly opaque pixels, which leaves soft edges and faint shadows
            // out of the count.
            if (a > 200) {
                ++solid;
                if (std::min({r, g, b}) > 235) ++white;
            }
        }
        const int pixels = sprite.width * sprite.height;
        // More than a fiftieth must be drawn: for a 128 × 128 icon that is over 327 of its 16384
        // pixels.
        EXPECT_GT(drawn, pixels / 50) << "the picture is (nearly) empty";
        if (sprite.paint == Paint::Tintable) {
            // Only white and grey or black shading, or the tint would come out in the wrong colour.
            EXPECT_EQ(coloured, 0) << "a tintable sprite has coloured pixels";
            // At least half of the solid pixels must be white. A sprite with no solid pixels, such
            // as a wholly soft shadow, passes with 0 against 0.
            EXPECT_GE(white * 2, solid) << "a tintable sprite is mostly not white";
        } else {
            // More than a twenty-fifth of the drawn pixels must be coloured, so a grey or white
            // picture listed as full colour is caught.
            EXPECT_GT(coloured, drawn / 25) << "a full-colour picture has hardly any colour";
        }
    }
}

TEST_F(BuiltinArtTest, TheSpritesFolderHoldsOnlyTheNamedSprites) {
    std::set<std::string> named, found;
    for (const SpriteCase& sprite : kSprites) named.insert(sprite.name);
    for (const auto& entry : std::filesystem::directory_iterator(ResourcesFolder() / "UI/Sprites")) {
        if (entry.path().extension() == ".png") found.insert(entry.path().stem().string());
    }
    // Comparing whole sets catches both a picture missing from the folder and one the table does
    // not know. Files other than .png are passed over.
    EXPECT_EQ(found, named);
}

// A sound as SDL2_mixer decodes it for the device: the first channel, scaled to -1..1.
struct Decoded {
    std::vector<double> samples;
    // Samples a second at the device's rate, not the file's. It stays 0 when decoding failed, so
    // check that there are samples before asking for Seconds().
    int rate = 0;
    int clipped = 0;  // samples at full scale

    double Seconds() const { return static_cast<double>(samples.size()) / rate; }
    double Peak() const {
        double peak = 0;
        for (double s : samples) peak = std::max(peak, std::abs(s));
        return peak;
    }
    // The strength of one frequency over [from, to) seconds (Goertzel), per sample.
    double Power(double frequency, double from, double to) const {
        // Turns the times into sample positions. The end is held to the length of the sound, but
        // `from` has to lie inside it.
        const auto begin = static_cast<std::size_t>(from * rate);
        const auto end = std::min(samples.size(), static_cast<std::size_t>(to * rate));
        const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / rate);
        double s1 = 0, s2 = 0;
        for (std::size_t i = begin; i < end; ++i) {
            // Each step feeds one sample into a resonator tuned to `frequency`, with the last two
            // states carried along. A matching tone builds up in it and other tones largely cancel
            // out.
            const double s0 = samples[i] + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double n = static_cast<double>(end - begin);
        // Dividing by the squared count makes the result independent of the window's length: a
        // steady sine of amplitude 0.5 gives about 0.0625, a quarter of its square.
        return (s1 * s1 + s2 * s2 - coefficient * s1 * s2) / (n * n);
    }
};

// Opens the audio device for each test, because SDL_mixer converts a sound to the open device's
// format while loading it.
class BuiltinSoundTest : public BuiltinArtTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenAudioDevice());
        // Reads what the device really opened with, which Decode needs to make sense of the
        // samples. The call returns how many times audio is open, so 1 also shows that no earlier
        // opening was left behind.
        ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
    }
    void TearDown() override { CloseAudioDevice(); }

    Decoded Decode(const std::string& path) {
        auto loaded = folder.Load(path, AssetType::AudioClip);
        EXPECT_TRUE(loaded) << loaded.error;
        // Returns an empty result on failure, and the tests stop on that before measuring
        // anything.
        if (!loaded) return {};
        // A reference into the clip that `loaded` keeps alive; SDL reads from this memory without
        // copying it first, so `loaded` must outlast the call below.
        const auto& bytes = loaded.asset.As<AudioClip>()->Bytes();
        // The final 1 has SDL_mixer close the reader, also when loading fails.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        EXPECT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
        if (!chunk) return {};
        Decoded out;
        out.rate = rate;
        if (format == AUDIO_S16SYS) {
            const auto* s = reinterpret_cast<const Sint16*>(chunk->abuf);
            // `alen` counts bytes and the channels are interleaved, so the loop steps by the
            // channel count and keeps the first. In stereo, 400 bytes are 200 values and give 100
            // samples.
            for (std::size_t i = 0; i < chunk->alen / sizeof(Sint16); i += static_cast<std::size_t>(channels)) {
                // Maps -32768 to -1 and 32767 to just under 1.
                out.samples.push_back(s[i] / 32768.0);
                out.clipped += s[i] == 32767 || s[i] == -32768;
            }
        } else if (format == AUDIO_F32SYS) {
            const auto* s = reinterpret_cast<const float*>(chunk->abuf);
            for (std::size_t i = 0; i < chunk->alen / sizeof(float); i += static_cast<std::size_t>(channels)) {
                out.samples.push_back(s[i]);
                // Float samples are already in this scale but may go beyond it, hence "at or
                // above" and not "equal to".
                out.clipped += std::abs(s[i]) >= 1.0f;
            }
        } else {
            // No samples are taken in this case, but the chunk is still freed below.
            ADD_FAILURE() << "the mixer opened with an unexpected sample format " << format;
        }
        Mix_FreeChunk(chunk);
        return out;
    }

    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
};

// Quiet sounds play once and must begin and end near silence. Loops are repeated, so their end
// must run on into their start.
enum class Ends { Quiet, Loop };

// The length is a range because the sounds differ in how long they ring out; `ends` picks the
// check made on the first and last samples.
struct SoundCase {
    std::string path;
    double minSeconds;
    double maxSeconds;
    Ends ends;
};

std::vector<SoundCase> AllSounds() {
    std::vector<SoundCase> cases = {{"Sounds/click", 0.03, 0.3, Ends::Quiet},
                                    {"Sounds/ring", 1.95, 2.05, Ends::Loop},
                                    {"Sounds/bg_music", 20, 40, Ends::Loop}};
    // Twelve keys in three voices, which with the three sounds above makes 39.
    for (int key = 0; key < 12; ++key) {
        const std::string n = std::to_string(key);
        cases.push_back({"Sounds/Keypad/phone_" + n, 0.3, 0.4, Ends::Quiet});
        cases.push_back({"Sounds/Keypad/piano_" + n, 0.5, 2.0, Ends::Quiet});
        cases.push_back({"Sounds/Keypad/xylophone_" + n, 0.2, 1.0, Ends::Quiet});
    }
    return cases;
}

TEST_F(BuiltinSoundTest, EverySoundDecodesWithAGoodLevelAndCleanEnds) {
    for (const SoundCase& sound : AllSounds()) {
        SCOPED_TRACE(sound.path);
        const Decoded decoded = Decode(sound.path);
        ASSERT_FALSE(decoded.samples.empty());
        EXPECT_GE(decoded.Seconds(), sound.minSeconds);
        EXPECT_LE(decoded.Seconds(), sound.maxSeconds);
        EXPECT_GT(decoded.Peak(), 0.2) << "too quiet";
        EXPECT_LT(decoded.Peak(), 0.95) << "too loud: no headroom";
        EXPECT_EQ(decoded.clipped, 0);

        const auto& s = decoded.samples;
        if (sound.ends == Ends::Quiet) {
            // Starting or stopping away from silence clicks.
            EXPECT_LT(std::abs(s.front()), 0.02);
            EXPECT_LT(std::abs(s.back()), 0.02);
        } else {
            // A loop: the step from the last sample back to the first is no bigger than the
            // sound's ordinary steps.
            std::vector<double> steps;
            // The differences between neighbouring samples show how fast this sound normally
            // moves, so a loud or bright loop gets a wider limit than a soft one.
            for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
            // Finds the step that 99 in 100 do not exceed, at index 990 of 1000. Using the largest
            // step instead would let a single click inside the sound excuse a click at the seam.
            // nth_element puts just that one in place, without sorting the rest.
            std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
            const double ordinary = steps[steps.size() * 99 / 100];
            // With an ordinary step of 0.01 the seam may jump by 0.022. The fixed 0.002 leaves a
            // little room when the sound is nearly still.
            EXPECT_LE(std::abs(s.front() - s.back()), 2 * ordinary + 0.002);
        }
    }
}

TEST_F(BuiltinSoundTest, ThePhoneKeysSendTheirTwoTelephoneTones) {
    constexpr double kLow[] = {697, 770, 852, 941};
    constexpr double kHigh[] = {1209, 1336, 1477, 1633};
    // Keys 1 2 3 / 4 5 6 / 7 8 9 / * 0 #: the row gives the low tone, the column the high one.
    for (int key = 0; key < 12; ++key) {
        SCOPED_TRACE(key);
        const Decoded tone = Decode("Sounds/Keypad/phone_" + std::to_string(key));
        ASSERT_FALSE(tone.samples.empty());
        // Returns the index of the strongest tone in a group of four and checks that it stands
        // well clear of the other three.
        const auto strongest = [&](const double* group) {
            int best = 0;
            std::vector<double> powers;
            for (int i = 0; i < 4; ++i) {
                // The window skips the fade-in and ends at 0.3 s, the shortest length allowed for
                // these sounds.
                powers.push_back(tone.Power(group[i], 0.05, 0.3));
                if (powers[i] > powers[best]) best = i;
            }
            for (int i = 0; i < 4; ++i) {
                if (i != best) {
                    // Power goes with the square of the amplitude, so 100 times the power is 10
                    // times the amplitude.
                    EXPECT_GT(powers[best], 100 * powers[i]) << "not a clean tone at " << group[best];
                }
            }
            return best;
        };
        // Key 4 gives row 1 and column 1, so 770 and 1336 Hz, the tones of "5". Key 10 gives row 3
        // and column 1, so 941 and 1336 Hz, the tones of "0". No key here uses the fourth high
        // tone; it is measured so that a stray one is noticed.
        EXPECT_EQ(strongest(kLow), key / 3);
        EXPECT_EQ(strongest(kHigh), key % 3);
    }
}

TEST_F(BuiltinSoundTest, TheNoteKeysPlayARisingMajorScale) {
    constexpr int kScale[] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19};  // semitones above the first key
    struct Keyboard {
        const char* name;
        double first;  // Hz of key 0
    };
    const double c4 = 261.6256;
    // The xylophone starts an octave above the piano, at twice the frequency.
    for (const Keyboard& keyboard : {Keyboard{"piano", c4}, Keyboard{"xylophone", 2 * c4}}) {
        for (int key = 0; key < 12; ++key) {
            SCOPED_TRACE(std::string(keyboard.name) + " " + std::to_string(key));
            const Decoded note = Decode(std::string("Sounds/Keypad/") + keyboard.name + "_" + std::to_string(key));
            ASSERT_FALSE(note.samples.empty());
            // Twelve semitones double the frequency. Key 7 is 12 semitones up, so on the piano it
            // is 523.25 Hz, twice key 0.
            const double pitch = keyboard.first * std::pow(2.0, kScale[key] / 12.0);
            // The window ends at 0.2 s, the shortest length a xylophone note may have. Its 0.19 s
            // tell apart tones about 5 Hz from each other, enough for the lowest semitone step of
            // some 15 Hz.
            const double at = note.Power(pitch, 0.01, 0.2);
            // Stronger than a semitone either side and than an octave below.
            EXPECT_GT(at, 10 * note.Power(pitch * std::pow(2.0, 1 / 12.0), 0.01, 0.2));
            EXPECT_GT(at, 10 * note.Power(pitch / std::pow(2.0, 1 / 12.0), 0.01, 0.2));
            // A note played an octave too low can still be strong at `pitch` through its
            // overtones, but it would be strong here as well.
            EXPECT_GT(at, 10 * note.Power(pitch / 2, 0.01, 0.2));
        }
    }
}

}  // namespace
}  // namespace engine::test
