// Draw only on change rests on the draw list's fingerprint: an unchanged UI gives the same one
// frame after frame, and every kind of change to what is shown gives another.
#include "UiTest.h"
#include "engine/anim/CanvasGroup.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <functional>
#include <memory>

namespace engine::test {
namespace {

// Checks the fingerprint against one small scene that holds a sample of each graphic: a rounded
// panel, a half-filled bar, a text and a raw image, all under one CanvasGroup. The constructor
// builds the scene once per test and keeps pointers to the parts, so that a test can alter a
// single property and draw again. Each Draw() fills a new DrawList, so equal fingerprints have to
// come from equal content and not from a shared list.
class RedrawFingerprintTest : public UiTest {
protected:
    RedrawFingerprintTest() {
        panel = &Add(canvas, "Panel", Layout().Size({400, 300}));
        Image& background = Paint(*panel, {1, 0.5f, 0.2f, 1});
        background.shape = Image::Shape::RoundedRectangle;
        // Below half the panel's shorter side (150), where a radius stops having an effect, so the
        // later change to 20 really alters the drawn shape.
        background.cornerRadius = 36;
        GameObject& bar = Add(*panel, "Bar", AtTopLeft(20, 20, 200, 30));
        fill = &Paint(bar, {0.3f, 0.8f, 0.4f, 1});
        fill->type = Image::Type::Filled;
        fill->fillAmount = 0.5f;
        GameObject& label = Add(*panel, "Label", AtTopLeft(20, 80, 360, 60));
        text = &label.AddComponent<Text>();
        text->text = "달보";
        GameObject& picture = Add(*panel, "Picture", AtTopLeft(20, 160, 64, 64));
        video = std::make_shared<Texture>(4, 4, "video");
        picture.AddComponent<RawImage>().texture = video;
        group = &panel->AddComponent<CanvasGroup>();
        Step(kFrame);
    }

    GameObject* panel = nullptr;
    Image* fill = nullptr;
    Text* text = nullptr;
    CanvasGroup* group = nullptr;
    std::shared_ptr<Texture> video;
};

TEST_F(RedrawFingerprintTest, AnUnchangedUiKeepsItsFingerprintFrameAfterFrame) {
    const std::uint64_t first = Draw().Fingerprint();
    Steps(5, kFrame);
    EXPECT_EQ(Draw().Fingerprint(), first);
}

TEST_F(RedrawFingerprintTest, EveryKindOfChangeGivesAnotherFingerprint) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes pile up on one scene, so their order matters: the bar's colour and amount come
    // before the bar is disabled, the text's changes before it is hidden, and the video's new
    // picture before its texture is swapped for another of the same size.
    const Case cases[] = {
        {"a text's text", [&] { text->text = "달보야"; }},
        {"a text's size", [&] { text->fontSize += 2; }},
        {"an image's colour", [&] { fill->color.g = 0.7f; }},
        {"a filled image's amount", [&] { fill->fillAmount = 0.55f; }},
        {"a corner radius", [&] { panel->GetComponent<Image>()->cornerRadius = 20; }},
        {"a moved object", [&] { panel->GetRectTransform()->SetAnchoredPosition({0, 1}); }},
        {"a resized object", [&] { panel->GetRectTransform()->SetSizeDelta({401, 300}); }},
        {"a hidden object", [&] { text->GetGameObject().SetActive(false); }},
        {"a disabled graphic", [&] { fill->SetEnabled(false); }},
        {"a fading group", [&] { group->SetAlpha(0.9f); }},
        {"a new video picture", [&] { video->MarkChanged(); }},
        {"another texture", [&] { panel->FindChild("Picture")->GetComponent<RawImage>()->texture = std::make_shared<Texture>(4, 4); }},
    };
    std::uint64_t before = Draw().Fingerprint();
    for (const Case& c : cases) {
        c.change();
        Step(kFrame);
        const std::uint64_t after = Draw().Fingerprint();
        EXPECT_NE(after, before) << c.what;
        // Each case is measured against the state just before it, so one change can't pass on the
        // strength of an earlier one.
        before = after;
    }
}

}  // namespace
}  // namespace engine::test
