/*
 * Drives buttons and toggles from the UiControls template with simulated taps and checks what they
 * show and report. SetUp empties the journal and builds the tree, TapObject feeds a tap and steps
 * one frame, and the tests then read the journal, their own listeners or the toggles' state. Paths
 * are looked up from the template's root and used unchecked, so they must match the names in the
 * template.
 */
#include "../templates/TemplateTestTypes.h"
#include "UiTest.h"
#include "engine/templates/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiQueries.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ControlsTest : public UiTest {
protected:
    void SetUp() override {
        Journal().clear();
        auto made = library.Instantiate("templates/test/UiControls");
        if (!made) throw std::runtime_error(made.Error());
        root = made.Value();
    }

    void TapObject(const char* path) {
        Tap(engine.GetInputFeed(), *root->FindChild(path));
        // Runs a frame so that the tap is handled before the caller checks its result.
        Step(kFrame);
    }

    Toggle& ToggleAt(const char* path) { return *root->FindChild(path)->GetComponent<Toggle>(); }
    bool CheckShown(const char* path) {
        return root->FindChild(std::string(path) + "/Check")->GetComponent<Image>()->Enabled();
    }

    Templates library{ResourcesFolder()};
    GameObject* root = nullptr;
};

TEST_F(ControlsTest, AClickOnAButtonRunsTheOperationBoundInTheTemplate) {
    // Taps the child label, to show that a click on part of a button reaches the button.
    TapObject("OkButton/Label");
    EXPECT_THAT(Journal(), ElementsAre("UiControls.Count:3"));

    int clicks = 0;
    // Added after the first tap, so clicks counts the second one alone.
    root->FindChild("OkButton")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    TapObject("OkButton");
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, AButtonThatIsNotInteractableOrDisabledDoesNotClick) {
    Button& button = *root->FindChild("OkButton")->GetComponent<Button>();
    button.interactable = false;
    TapObject("OkButton");
    // Made interactable again, so that only the disabled state can stop the second tap.
    button.interactable = true;
    button.SetEnabled(false);
    TapObject("OkButton");
    EXPECT_THAT(Journal(), IsEmpty());
}

TEST_F(ControlsTest, TogglesFlipShowTheirMarkAndKeepOneOnInTheirGroup) {
    EXPECT_FALSE(ToggleAt("Sound").IsOn());
    EXPECT_FALSE(CheckShown("Sound"));
    EXPECT_TRUE(ToggleAt("Music").IsOn());
    EXPECT_TRUE(CheckShown("Music"));

    std::vector<bool> music;
    ToggleAt("Music").onValueChanged.AddListener([&](bool on) { music.push_back(on); });
    // Both toggles share a group that starts with Music on, so turning Sound on also switches
    // Music off and tells its listener.
    TapObject("Sound");
    EXPECT_TRUE(ToggleAt("Sound").IsOn());
    EXPECT_TRUE(CheckShown("Sound"));
    EXPECT_FALSE(ToggleAt("Music").IsOn()) << "the group turns the other one off";
    EXPECT_FALSE(CheckShown("Music"));
    EXPECT_THAT(music, ElementsAre(false));
    EXPECT_THAT(Journal(), ElementsAre("UiControls.Say:sound"));

    TapObject("Sound");
    EXPECT_TRUE(ToggleAt("Sound").IsOn()) << "the group keeps one on";

    root->GetComponent<ToggleGroup>()->allowSwitchOff = true;
    TapObject("Sound");
    EXPECT_FALSE(ToggleAt("Sound").IsOn());
    EXPECT_FALSE(ToggleAt("Music").IsOn());
}

TEST_F(ControlsTest, SettingAToggleInCodeNotifiesOnlyWhenAskedAndOnlyOnChange) {
    Toggle& sound = ToggleAt("Sound");
    sound.SetGroup(nullptr);
    int changes = 0;
    sound.onValueChanged.AddListener([&](bool) { ++changes; });
    // changes stays 0 here, and again at SetIsOn(true), since the toggle is already on.
    // SetIsOn(false) is the one change with notice, which makes 1.
    sound.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(CheckShown("Sound"));
    sound.SetIsOn(true);
    sound.SetIsOn(false);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(ToggleAt("Music").IsOn()) << "outside the group now";
}

}  // namespace
}  // namespace engine::test
