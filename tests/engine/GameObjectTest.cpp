/*
 * Checks the object tree: lookup by path and name, component queries, sibling order, reparenting
 * and adding components by registered name. The Objects fixture builds the same small tree before
 * each test and keeps pointers to its nodes. Expected results rest on that shape: Button comes
 * before Hidden under Panel, Hidden is inactive, and two roots share the name Canvas while just
 * the second has a child Extra. Changing SetUp therefore means checking the tables and counts in
 * the tests below.
 */
#include "support/EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <gmock/gmock.h>

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// The two markers carry no data; the queries tell them apart by type alone.
struct Marker : Component {};
struct OtherMarker : Component {};

std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> names;
    for (GameObject* object : objects) names.push_back(object->Name());
    return names;
}

class Objects : public EngineTest {
protected:
    // Canvas / Panel / { Button / Label, Hidden (inactive) / Label }, plus a second root Canvas.
    void SetUp() override {
        canvas = &GameObject::Create("Canvas");
        GameObject& panel = canvas->CreateChild("Panel");
        button = &panel.CreateChild("Button");
        buttonLabel = &button->CreateChild("Label");
        hidden = &panel.CreateChild("Hidden");
        hiddenLabel = &hidden->CreateChild("Label");
        // Its Label is not switched off itself, but counts as inactive through this parent.
        hidden->SetActive(false);
        secondCanvas = &GameObject::Create("Canvas");
        secondCanvas->CreateChild("Extra");
    }
    // Set in SetUp to objects made through GameObject::Create and CreateChild; the fixture does
    // not delete them.
    GameObject* canvas = nullptr;
    GameObject* button = nullptr;
    GameObject* buttonLabel = nullptr;
    GameObject* hidden = nullptr;
    GameObject* hiddenLabel = nullptr;
    GameObject* secondCanvas = nullptr;
};

TEST_F(Objects, FindsByRelativePathIncludingInactive) {
    struct Case {
        std::string_view path;
        GameObject* expected;
    };
    // Paths start at a child of canvas, not at canvas itself. An empty part, as in
    // "Panel//Button", matches nothing instead of being skipped.
    const Case cases[] = {
        {"Panel/Button/Label", buttonLabel},
        {"Panel/Hidden/Label", hiddenLabel},
        {"Panel/Missing/Label", nullptr},
        {"Panel//Button", nullptr},
        {"", nullptr},
        {"Extra", nullptr},  // a child of the other "Canvas"
    };
    for (const Case& c : cases) EXPECT_EQ(canvas->FindChild(c.path), c.expected) << c.path;
    // The first Canvas has no Extra, so a search that gave up after the first root with a matching
    // name would return null.
    EXPECT_EQ(Scenes().ActiveScene()->FindChild("Canvas/Extra"), secondCanvas->GetChild(0))
        << "the scene tries each root of that name";
    EXPECT_EQ(canvas->FindDescendant("Label"), buttonLabel) << "depth-first, children in order";
}

TEST_F(Objects, FindsActiveObjectsByNameOrPathInTheLoadedScenes) {
    struct Case {
        std::string_view nameOrPath;
        GameObject* expected;
    };
    // FindChild above reaches Hidden/Label, but this search passes over it because an inactive
    // parent is enough to rule an object out.
    const Case cases[] = {
        {"Label", buttonLabel},            // the inactive one is skipped
        {"Button/Label", buttonLabel},     // a path may start anywhere
        {"Hidden/Label", nullptr},         // inactive
        {"/Canvas/Panel/Button", button},  // anchored at a root
        {"/Panel/Button", nullptr},        // Panel is not a root
        {"Extra", secondCanvas->GetChild(0)},
        {"Nobody", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(GameObject::Find(c.nameOrPath), c.expected) << c.nameOrPath;

    GameObject& kept = GameObject::Create("Kept");
    DontDestroyOnLoad(kept);
    EXPECT_EQ(GameObject::Find("Kept"), &kept) << "the keep-across-loads scene is searched too";
}

TEST_F(Objects, ComponentQueriesWalkTheTree) {
    button->AddComponent<Marker>();
    buttonLabel->AddComponent<Marker>();
    hiddenLabel->AddComponent<Marker>();
    canvas->AddComponent<OtherMarker>();

    // The Markers sit on Button, its Label and the Label under Hidden. Canvas has none itself, so
    // the plain query gives null; the search through children meets Button before its Label, and
    // the counts are 2 active and 3 with inactive ones included.
    EXPECT_EQ(canvas->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(canvas->GetComponentInChildren<Marker>(), button->GetComponent<Marker>());
    EXPECT_EQ(canvas->GetComponentsInChildren<Marker>().size(), 2u);
    EXPECT_EQ(canvas->GetComponentsInChildren<Marker>(Inactive::Include).size(), 3u);
    EXPECT_EQ(buttonLabel->GetComponentInParent<OtherMarker>(), canvas->GetComponent<OtherMarker>());
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 2u) << "inactive objects are not found";
    EXPECT_EQ(FindObjectOfType<OtherMarker>(), canvas->GetComponent<OtherMarker>());

    EXPECT_TRUE(button->RemoveComponent<Marker>());
    // Removal takes effect without a frame in between, so a second try finds nothing and returns
    // false.
    EXPECT_FALSE(button->RemoveComponent<Marker>());
    EXPECT_EQ(button->GetAllComponents().size(), 1u) << "only the transform is left";
}

TEST_F(Objects, ChildrenKeepTheirOrder) {
    GameObject& panel = *canvas->GetChild(0);
    GameObject& third = panel.CreateChild("Third");
    EXPECT_THAT(Names(panel.Children()), ElementsAre("Button", "Hidden", "Third"));

    third.SetAsFirstSibling();
    EXPECT_THAT(Names(panel.Children()), ElementsAre("Third", "Button", "Hidden"));
    // An index past the end is clamped: with three children 99 becomes 2, the last place.
    third.SetSiblingIndex(99);
    EXPECT_THAT(Names(panel.Children()), ElementsAre("Button", "Hidden", "Third"));
    EXPECT_EQ(third.SiblingIndex(), 2u);
    EXPECT_EQ(panel.GetChild(3), nullptr);

    // A null parent makes the object a root of the scene, placed after the two existing roots.
    button->SetParent(nullptr);
    EXPECT_EQ(button->Parent(), nullptr);
    EXPECT_THAT(Names(Scenes().ActiveScene()->RootObjects()), ElementsAre("Canvas", "Canvas", "Button"));
}

TEST_F(Objects, AnObjectCannotBecomeItsOwnDescendant) {
    LogCapture capture;
    GameObject& panel = *canvas->GetChild(0);
    // Accepting this would close a loop, Panel to Button to Label and back to Panel. The move is
    // refused with a logged error and the old parent stays.
    panel.SetParent(buttonLabel);
    EXPECT_EQ(panel.Parent(), canvas);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot become a child"));
    // IsChildOf looks further than the direct parent: this Label is two levels below Panel.
    EXPECT_TRUE(buttonLabel->IsChildOf(panel));
    EXPECT_FALSE(panel.IsChildOf(*buttonLabel));
}

struct Registered : Component {};
// Needed for the lookup by text below; Marker and OtherMarker are added by type and do without it.
const ComponentRegistration<Registered> kRegistered("GameObjectTest.Registered");

TEST_F(Objects, AddsComponentsByRegisteredName) {
    LogCapture capture;
    EXPECT_NE(dynamic_cast<Registered*>(button->AddComponent("GameObjectTest.Registered")), nullptr);
    // An unknown name gives null and a logged error, so callers have to check the pointer.
    EXPECT_EQ(button->AddComponent("NoSuchType"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no component type \"NoSuchType\""));
}

}  // namespace
}  // namespace engine::test
