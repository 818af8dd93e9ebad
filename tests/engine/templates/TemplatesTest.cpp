/*
 * Instantiates small templates from the resources folder and checks what arrives: field values,
 * references, event bindings, layout, parenting and the moment the hooks run. Make builds a
 * template by name and returns its root, and the tests compare that tree with the values they
 * expect from the template. Calls made through event bindings land in the shared journal, which
 * SetUp empties, so a test sees only its own. The expected values are tied to the Gallery and
 * Marker templates, so the two have to change together.
 */
#include "engine/templates/Templates.h"

#include "TemplateTestTypes.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Compares within 0.0001 per axis, as positions and angles that pass through parent and rotation
// maths need not come back bit for bit.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TemplatesTest : public EngineTest {
protected:
    void SetUp() override { Journal().clear(); }

    // Returns a reference that callers can use unchecked, as a failed load throws. A gtest ASSERT
    // would not compile here, since it returns void.
    GameObject& Make(std::string_view name, GameObject* parent = nullptr, ParentMode mode = ParentMode::KeepLocal) {
        auto made = library.Instantiate(name, parent, mode);
        if (!made) throw std::runtime_error(made.Error());  // fails the test with the message
        return *made;
    }

    // gtest builds a new fixture for each test, so each test starts with its own library.
    Templates library{ResourcesFolder()};
};

TEST_F(TemplatesTest, EveryFieldKindArrivesInTheComponent) {
    GameObject& root = Make("templates/test/Gallery");
    auto* fields = root.GetComponent<EveryField>();
    ASSERT_NE(fields, nullptr);

    EXPECT_TRUE(fields->flag);
    EXPECT_EQ(fields->count, 7);
    EXPECT_FLOAT_EQ(fields->ratio, 0.25f);
    EXPECT_EQ(fields->label, "달보 안녕");
    EXPECT_EQ(fields->offset, (Vector2{1, 2}));
    EXPECT_EQ(fields->position, (Vector3{1, 2, 3}));
    EXPECT_EQ(fields->margins, (Vector4{1, 2, 3, 4}));
    EXPECT_EQ(fields->tint, (Color{0.5294118f, 0.5294118f, 0.5294118f, 1}));
    EXPECT_EQ(fields->sprite.path, "UI/Sprites/icon_call");
    // References in the template resolve to objects of the tree just built, so the handles are
    // compared with this root's own children.
    EXPECT_EQ(fields->target.Get(), root.FindChild("Panel/Title"));
    EXPECT_EQ(fields->self.Get(), &root);
    EXPECT_EQ(fields->nothing.Get(), nullptr);
    // A handle to a component: the reference leads to the FakeButton on the object, not to the
    // object itself.
    EXPECT_EQ(fields->button.Get(), root.FindChild("Panel/OkButton")->GetComponent<FakeButton>());
    EXPECT_THAT(fields->numbers, ElementsAre(1, 2, 3));
    EXPECT_THAT(fields->names, ElementsAre("phone", "piano"));
    EXPECT_EQ(fields->entry.label, "first");
    EXPECT_EQ(fields->entry.count, 1);
    EXPECT_EQ(fields->entry.object.Get(), root.FindChild("Panel"));
    ASSERT_EQ(fields->entries.size(), 2u);
    EXPECT_EQ(fields->entries[0].label, "a");
    EXPECT_EQ(fields->entries[0].object.Get(), nullptr);
    EXPECT_EQ(fields->entries[1].count, 3);
    EXPECT_EQ(fields->entries[1].object.Get(), root.FindChild("Panel/Hidden"));
    EXPECT_EQ(fields->mood, Mood::Sad);

    // The binding calls Say on the Receiver of Title, and "changed" is the argument it passes.
    fields->onChange.Invoke();
    EXPECT_THAT(Journal(), ElementsAre("Title.Say:changed"));
}

TEST_F(TemplatesTest, HooksSeeTheWholeTreeWithItsFields) {
    GameObject& root = Make("templates/test/Gallery");
    auto* fields = root.GetComponent<EveryField>();
    // Awake recorded these flags itself. The first needs target and button, which refer to objects
    // below the root, so it is true only if the tree was built and linked before the root's Awake
    // ran.
    EXPECT_TRUE(fields->awakeSawFields);
    EXPECT_TRUE(fields->awakeSawTree);
    EXPECT_EQ(fields->enableCount, 1);
}

TEST_F(TemplatesTest, ObjectsGetNamesTagsFlagsAndLayout) {
    GameObject& root = Make("templates/test/Gallery");
    EXPECT_EQ(root.Name(), "Gallery");
    EXPECT_EQ(root.Tag(), "Gallery");
    EXPECT_TRUE(root.ActiveSelf());

    RectTransform* rect = root.GetRectTransform();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->AnchorMin(), (Vector2{0, 0}));
    EXPECT_EQ(rect->AnchorMax(), (Vector2{1, 1}));
    EXPECT_EQ(rect->OffsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rect->OffsetMax(), (Vector2{-10, -20}));

    RectTransform* panel = root.FindChild("Panel")->GetRectTransform();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->AnchoredPosition(), (Vector2{0, 50}));
    EXPECT_EQ(panel->SizeDelta(), (Vector2{300, 200}));
    EXPECT_EQ(panel->Pivot(), (Vector2{0.5f, 1}));
    EXPECT_EQ(root.FindChild("Panel/Title")->GetRectTransform()->SizeDelta(), (Vector2{100, 100}))
        << "an empty rect keeps the defaults";

    GameObject* hidden = root.FindChild("Panel/Hidden");
    ASSERT_NE(hidden, nullptr);
    // A plain object may sit under a UI parent: Hidden has no RectTransform, and its position,
    // rotation and scale are read from its Transform.
    EXPECT_EQ(hidden->GetRectTransform(), nullptr);
    EXPECT_FALSE(hidden->ActiveSelf());
    ExpectNear(hidden->GetTransform().LocalPosition(), {1, 2, 3});
    ExpectNear(hidden->GetTransform().LocalEulerAngles(), {0, 0, 90});
    ExpectNear(hidden->GetTransform().LocalScale(), {2, 2, 2});
    // Enabled is the component's own flag, so it is checked apart from the object's ActiveSelf.
    EXPECT_FALSE(hidden->GetComponent<Receiver>()->Enabled());

    std::vector<std::string> children;
    for (GameObject* child : root.FindChild("Panel")->Children()) children.push_back(child->Name());
    EXPECT_THAT(children, ElementsAre("Title", "OkButton", "Hidden")) << "children keep the file's order";
}

TEST_F(TemplatesTest, TwoInstancesReferToTheirOwnObjects) {
    GameObject& first = Make("templates/test/Gallery");
    GameObject& second = Make("templates/test/Gallery");
    ASSERT_NE(&first, &second);

    auto* a = first.GetComponent<EveryField>();
    auto* b = second.GetComponent<EveryField>();
    EXPECT_EQ(a->target.Get(), first.FindChild("Panel/Title"));
    EXPECT_EQ(b->target.Get(), second.FindChild("Panel/Title"));
    EXPECT_EQ(b->self.Get(), &second);

    // Bindings too: the second copy's button calls into the second copy.
    GameObject* secondTitle = second.FindChild("Panel/Title");
    // Write reads the name at the time of the call, so renaming this copy makes the journal tell
    // which instance was called. Otherwise both copies would log "Gallery" and "Title".
    secondTitle->SetName("SecondTitle");
    second.SetName("SecondRoot");
    b->button->onClick.Invoke();
    EXPECT_THAT(Journal(), ElementsAre("SecondRoot.Count:3", "SecondTitle.Say:ok", "SecondTitle.Ping"));

    // From here on a belongs to the destroyed copy, so only b may be used.
    DestroyImmediate(&first);
    EXPECT_EQ(b->target.Get(), secondTitle) << "destroying one copy leaves the other whole";
}

TEST_F(TemplatesTest, EventBindingsCallTheNamedOperationsInOrder) {
    GameObject& root = Make("templates/test/Gallery");
    auto* button = root.FindChild("Panel/OkButton")->GetComponent<FakeButton>();
    // Counts the calls bound in the template. The listener added below runs after them, as the
    // journal's order shows.
    ASSERT_EQ(button->onClick.PersistentCalls().size(), 3u);
    button->onClick.AddListener([] { Journal().push_back("listener"); });

    button->onClick.Invoke();

    EXPECT_THAT(Journal(), ElementsAre("Gallery.Count:3", "Title.Say:ok", "Title.Ping", "listener"));
}

TEST_F(TemplatesTest, LoadParsesOnceAndKeepsTheTemplate) {
    auto first = library.Load("templates/test/Gallery");
    auto second = library.Load("templates/test/Gallery");
    ASSERT_TRUE(first) << first.Error();
    // Equal results show that the second Load handed back the template kept from the first.
    EXPECT_EQ(first.Value(), second.Value());

    auto made = library.Instantiate(*first);
    ASSERT_TRUE(made) << made.Error();
    EXPECT_EQ(made->Name(), "Gallery");
}

TEST_F(TemplatesTest, WithoutAParentTheRootGoesToTheActiveScene) {
    GameObject& root = Make("templates/test/Marker");
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_EQ(&root.GetScene(), Scenes().ActiveScene());
    // Without a parent, the root's local position is also its world position.
    ExpectNear(root.GetTransform().Position(), {10, 0, 0});
}

// One parent mode and where Marker's root must end up, worked out for the parent that the test
// places at (100, 0, 0) with scale 2.
struct ParentingCase {
    const char* label;
    ParentMode mode;
    Vector3 local;
    Vector3 world;
    Vector3 localScale;
};

class TemplateParenting : public TemplatesTest, public ::testing::WithParamInterface<ParentingCase> {};

TEST_P(TemplateParenting, PlacesTheRootUnderTheParent) {
    const ParentingCase& expected = GetParam();
    GameObject& parent = GameObject::Create("Parent");
    parent.GetTransform().SetPosition({100, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});

    GameObject& root = Make("templates/test/Marker", &parent, expected.mode);

    EXPECT_EQ(root.Parent(), &parent);
    ExpectNear(root.GetTransform().LocalPosition(), expected.local);
    ExpectNear(root.GetTransform().Position(), expected.world);
    ExpectNear(root.GetTransform().LocalScale(), expected.localScale);
    // The mode adjusts the root alone: its child has the same local position in both cases.
    ExpectNear(root.FindChild("Tip")->GetTransform().LocalPosition(), {0, 5, 0});
}

// Marker's root stands at x = 10 with scale 2. KeepLocal keeps those as local values, so world x
// is 100 + 2 * 10 = 120. KeepWorld solves for the local ones: (10 - 100) / 2 = -45, and scale 2 /
// 2 = 1. The labels become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Modes, TemplateParenting,
                         ::testing::Values(
                             // The template's layout stays relative to the new parent.
                             ParentingCase{"KeepLocal", ParentMode::KeepLocal, {10, 0, 0}, {120, 0, 0}, {2, 2, 2}},
                             // The template's layout is where it lands in the world.
                             ParentingCase{"KeepWorld", ParentMode::KeepWorld, {-45, 0, 0}, {10, 0, 0}, {1, 1, 1}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TemplatesTest, AUiTemplateKeepsItsLocalLayoutUnderAUiParent) {
    GameObject& panel = GameObject::Create("MainPanel", TransformKind::Rect);
    panel.GetRectTransform()->SetSizeDelta({720, 1280});

    GameObject& popup = Make("templates/test/Gallery", &panel, ParentMode::KeepLocal);

    RectTransform* rect = popup.GetRectTransform();
    EXPECT_EQ(rect->OffsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rect->OffsetMax(), (Vector2{-10, -20}));
    // The root stretches over its parent, so its size is the parent's less the offsets: 720 - 10 -
    // 10 = 700 and 1280 - 20 - 20 = 1240.
    EXPECT_EQ(rect->GetRect().Size(), (Vector2{700, 1240}));
}

TEST_F(TemplatesTest, AnInactiveRootWakesOnlyWhenShown) {
    GameObject& holder = GameObject::Create("Holder");
    // Deactivated before Make, so that the new root starts out inactive in the hierarchy and its
    // Awake has to wait.
    holder.SetActive(false);

    GameObject& root = Make("templates/test/Gallery", &holder);
    auto* fields = root.GetComponent<EveryField>();
    EXPECT_FALSE(fields->awakeSawFields) << "not awake under an inactive parent";

    holder.SetActive(true);
    // Awake has run by now and found the fields set. An enableCount of 1 shows that OnEnable did
    // not also run earlier.
    EXPECT_TRUE(fields->awakeSawFields);
    EXPECT_EQ(fields->enableCount, 1);
}

}  // namespace
}  // namespace engine::test
