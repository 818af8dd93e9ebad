/*
 * Checks the keypad tab: which keyboard panel and key faces show, which sound a key gets and which
 * row glows. The first fixture builds the tab by hand while it is switched off, then switches it
 * on, chooses a keyboard and invokes the keys' click events. Results are read back from the active
 * flags of the panels and glows, from the clip on each key's audio source and from the captured
 * log. A last test loads the real template and checks that it has the list sizes the hand-built
 * tab assumes.
 */
#include "support/UiTestEnvironment.h"
#include "call/KeyPad.h"
#include "support/CallBundles.h"
#include "ui/UiTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

// Reads a short generated WAV, so the tests need no sound files. It throws on failure instead of
// returning null, because a null clip stands for a sound that did not load in one of the tests
// below.
std::shared_ptr<const engine::AudioClip> Sound(const std::string& name) {
    const std::string wav = callbundles::Wav(0.05);
    std::string error;
    auto clip = engine::AudioClip::Read(name, std::vector<std::uint8_t>(wav.begin(), wav.end()), error);
    if (!clip) throw std::runtime_error(error);
    return clip;
}

// A keypad as the tab's template lays it out: three keyboard panels, 12 keys with a face per
// keyboard, four row glows and the switch buttons, all made while the tab is switched off.
class KeyPadTest : public UiTestEnvironment {
protected:
    // The pad is added while its tab is inactive, and its lists are filled before any test
    // switches the tab on. Panels, faces and sound lists all use the same keyboard order: 0 phone,
    // 1 piano, 2 xylophone.
    KeyPadTest() {
        tab = &mainCanvas->CreateChild("KeyPadTab", engine::TransformKind::Rect);
        tab->SetActive(false);
        pad = &tab->AddComponent<KeyPad>();
        for (const char* name : {"Phone", "Piano", "Xylophone"})
            pad->keypad.emplace_back(tab->CreateChild(name, engine::TransformKind::Rect));
        for (int k = 0; k < 12; ++k) {
            engine::GameObject& key = tab->CreateChild("Key", engine::TransformKind::Rect);
            for (int face = 0; face < 3; ++face) key.CreateChild("Face" + std::to_string(face), engine::TransformKind::Rect);
            pad->keys.emplace_back(key);
        }
        for (int row = 0; row < 4; ++row) pad->effect.emplace_back(tab->CreateChild("Effect", engine::TransformKind::Rect));
        pad->nextBtn = &tab->CreateChild("NextBtn", engine::TransformKind::Rect);
        pad->prevBtn = &tab->CreateChild("PrevBtn", engine::TransformKind::Rect);
        for (const char* board : {"phone", "piano", "xylophone"}) {
            AudioClipArray sounds;
            // The clip name holds the keyboard and the key index, such as "piano_7", so a test can
            // tell from the name alone which list and which entry were used.
            for (int k = 0; k < 12; ++k) sounds.map.push_back(Sound(std::string(board) + "_" + std::to_string(k)));
            pad->audioClips.push_back(sounds);
        }
    }
    // The frame is run so that the tests look at the tab after it has had an update, not straight
    // after activation.
    void SwitchTabOn() {
        tab->SetActive(true);
        Frame();
    }
    // Invokes the click event directly, without a pointer position or hit test. The fixture puts
    // no Button on the keys itself, so the tab has to be switched on first, as every test that
    // presses a key does.
    void Press(int k) {
        pad->keys[static_cast<std::size_t>(k)]->GetComponent<engine::Button>()->onClick.Invoke();
        Frame();
    }
    // Joins the names of all active panels. Two panels showing at once would give "PhonePiano", so
    // comparing with one name also proves that the others are hidden.
    std::string Shown() const {
        std::string shown;
        for (const auto& panel : pad->keypad)
            if (panel->ActiveSelf()) shown += panel->Name();
        return shown;
    }
    // Returns all glowing rows in ascending order, so a glow left over from an earlier key shows
    // up as an extra element.
    std::vector<int> Lit() const {
        std::vector<int> lit;
        for (std::size_t row = 0; row < pad->effect.size(); ++row)
            if (pad->effect[row]->ActiveSelf()) lit.push_back(static_cast<int>(row));
        return lit;
    }
    // Tells which clip is set on the key's source, not whether it is sounding at this moment. An
    // empty string means that no clip is set.
    std::string PlayedBy(int k) const {
        const auto& clip = pad->keys[static_cast<std::size_t>(k)]->GetComponent<engine::AudioSource>()->Clip();
        return clip ? clip->Name() : "";
    }

    engine::GameObject* tab = nullptr;
    KeyPad* pad = nullptr;
};

TEST_F(KeyPadTest, KeysAreNamedWithTheirIndexAndStartOnThePhone) {
    SwitchTabOn();
    EXPECT_EQ(Shown(), "Phone");
    for (std::size_t k = 0; k < pad->keys.size(); ++k) {
        EXPECT_EQ(pad->keys[k]->Name(), std::to_string(k));
        EXPECT_TRUE(pad->keys[k]->FindChild("Face0")->ActiveSelf());
        EXPECT_FALSE(pad->keys[k]->FindChild("Face1")->ActiveSelf());
    }
    EXPECT_TRUE(Lit().empty());
}

// Keys lie three to a row, so key 7 is in row 7 / 3 = 2 and key 0 in row 0. Sounds are indexed
// from 0, which makes "piano_7" the eighth.
TEST_F(KeyPadTest, Key7OnThePianoPlaysItsEighthSoundAndLightsRow2) {
    SwitchTabOn();
    pad->SetShowKeyboard(KeyPad::kPiano);
    engine::LogCapture log;
    Press(7);
    EXPECT_EQ(PlayedBy(7), "piano_7");
    EXPECT_THAT(Lit(), ::testing::ElementsAre(2));
    // The number in this log line is the row, not the key: key 7 logs 2.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "ClickKey!!!! == 2"));
    Press(0);
    EXPECT_EQ(PlayedBy(0), "piano_0");
    EXPECT_THAT(Lit(), ::testing::ElementsAre(0));  // one row glows at a time
    EXPECT_TRUE(pad->keys[7]->FindChild("Face1")->ActiveSelf());
}

// With three keyboards, previous from 0 wraps to 2 and next from 2 wraps to 0. Two more steps from
// 0 reach 2 again, and the last one returns to the phone.
TEST_F(KeyPadTest, NextAndPreviousWrapAround) {
    SwitchTabOn();
    pad->ClickPrevBtn();
    EXPECT_EQ(pad->Index(), KeyPad::kXylophone);
    EXPECT_EQ(Shown(), "Xylophone");
    pad->ClickNextBtn();
    EXPECT_EQ(pad->Index(), KeyPad::kPhone);
    pad->ClickNextBtn();
    pad->ClickNextBtn();
    EXPECT_EQ(Shown(), "Xylophone");
    pad->ClickNextBtn();
    EXPECT_EQ(Shown(), "Phone");
}

TEST_F(KeyPadTest, AKeyboardChosenByAnEventInTheFrameTheTabOpensIsKept) {
    // The event popup may choose before or right after the tab is switched on in that frame.
    pad->SetShowKeyboard(KeyPad::kPiano);
    SwitchTabOn();
    Frame();
    EXPECT_EQ(Shown(), "Piano");

    // This round covers the other order: one keyboard is chosen while the tab is off, then another
    // right after it is switched on but before the frame runs. The later choice must win over both
    // the earlier one and the phone default.
    tab->SetActive(false);
    pad->SetShowKeyboard(KeyPad::kXylophone);
    Frame();
    tab->SetActive(true);
    pad->SetShowKeyboard(KeyPad::kPiano);
    Frame();
    EXPECT_EQ(Shown(), "Piano");
    EXPECT_EQ(pad->Index(), KeyPad::kPiano);
}

// Key 4 lights row 4 / 3 = 1. That glow must not survive hiding the tab and showing it again.
TEST_F(KeyPadTest, ShowingTheTabAgainPutsOutTheGlows) {
    SwitchTabOn();
    Press(4);
    EXPECT_THAT(Lit(), ::testing::ElementsAre(1));
    tab->SetActive(false);
    SwitchTabOn();
    EXPECT_TRUE(Lit().empty());
}

TEST_F(KeyPadTest, AKeyWithoutASoundPlaysNothing) {
    pad->audioClips[KeyPad::kPhone].map[3] = nullptr;     // a sound that did not load
    pad->audioClips[KeyPad::kPiano].map.resize(5);        // a short list: keys 5 to 11 have none
    pad->audioClips.resize(2);                            // no list for the xylophone
    SwitchTabOn();

    struct Case {
        int keyboard;
        int key;
    };
    // Each case lacks its sound in a different way: a null entry, an index past the end of a short
    // list, and no list at all. The rows expected to glow are 3 / 3 = 1, 11 / 3 = 3 and 0 / 3 = 0.
    for (const Case c : {Case{KeyPad::kPhone, 3}, Case{KeyPad::kPiano, 11}, Case{KeyPad::kXylophone, 0}}) {
        pad->SetShowKeyboard(c.keyboard);
        engine::LogCapture log;
        Press(c.key);
        EXPECT_EQ(PlayedBy(c.key), "") << c.keyboard << " " << c.key;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has no sound for key " + std::to_string(c.key)));
        EXPECT_THAT(Lit(), ::testing::ElementsAre(c.key / 3));  // the key still answers the finger
    }
    // The shortened piano list has entries 0 to 4, so key 4 is its last one and must still play.
    pad->SetShowKeyboard(KeyPad::kPiano);
    Press(4);
    EXPECT_EQ(PlayedBy(4), "piano_4");
}

// The valid indexes are 0 to 2, so 3 and -1 lie just outside at either end. A refused index leaves
// the current keyboard showing.
TEST_F(KeyPadTest, AnUnknownKeyboardIsRefused) {
    SwitchTabOn();
    engine::LogCapture log;
    pad->SetShowKeyboard(3);
    pad->SetShowKeyboard(-1);
    EXPECT_EQ(Shown(), "Phone");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "there is no keyboard 3"));
}

}  // namespace

namespace {

class KeyPadTemplateTest : public UiTestEnvironment {};

TEST_F(KeyPadTemplateTest, TheTabsTemplateHasTwelveSoundingKeysOnEachKeyboard) {
    KeyPad* pad = UiTemplates::InstantiateWith<KeyPad>("UI/Main/KeyPad", mainCanvas);
    ASSERT_NE(pad, nullptr);
    Frame();
    // The sizes are asserted, not just expected, because the lines below index these lists and
    // would read past the end of a shorter one.
    ASSERT_EQ(pad->keypad.size(), 3u);
    ASSERT_EQ(pad->keys.size(), 12u);
    ASSERT_EQ(pad->effect.size(), 4u);
    ASSERT_EQ(pad->audioClips.size(), 3u);
    for (const AudioClipArray& sounds : pad->audioClips) {
        ASSERT_EQ(sounds.map.size(), 12u);
        for (const auto& sound : sounds.map) EXPECT_NE(sound, nullptr);
    }
    // One step from the phone leads to the piano, so key 7 should get the piano's sound 7 and
    // light row 7 / 3 = 2.
    pad->ClickNextBtn();
    Tap(*pad->keys[7]);
    const auto& clip = pad->keys[7]->GetComponent<engine::AudioSource>()->Clip();
    ASSERT_NE(clip, nullptr);
    EXPECT_THAT(clip->Name(), ::testing::HasSubstr("piano_7"));
    EXPECT_TRUE(pad->effect[2]->ActiveSelf());
}

}  // namespace
