// The script target on a real UI tree: "**/" patterns find the topmost visible match, misses
// name their candidates, dump-tree writes what is active, wait-log reads lines once.
#include "EngineScriptTarget.h"

#include "../engine/ui/UiTest.h"

#include "engine/anim/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine::test {
namespace {

// Each test gets this tree anew. Two children of the list share the name "Item", so a path alone
// cannot tell them apart, and the popup is added after the list, which puts its own "Item" in
// front.
class ScriptPatternTest : public UiTest {
protected:
    ScriptPatternTest() {
        list = &Add(canvas, "List", AtTopLeft(0, 0, 800, 600));
        list->AddComponent<RectMask>();
        first = &Add(*list, "Item", AtTopLeft(0, 0, 800, 200));
        Add(*first, "Label", Stretched()).AddComponent<Text>().text = "첫 번째";
        below = &Add(*list, "Item", AtTopLeft(0, 700, 800, 200));  // masked away under the list
        popup = &Add(canvas, "Popup", AtTopLeft(100, 100, 600, 400));
        Add(*popup, "Item", AtTopLeft(0, 0, 600, 100));
    }

    ScriptLog scriptLog;
    // Built from scriptLog, so it must stay declared below it: members are initialised in the
    // order of their declaration.
    EngineScriptTarget target{engine, scriptLog, [](const std::string&) {}};
    GameObject* list = nullptr;
    GameObject* first = nullptr;
    GameObject* below = nullptr;
    GameObject* popup = nullptr;
};

TEST_F(ScriptPatternTest, AnyDepthPatternsPressTheTopmostVisibleMatch) {
    std::string error;
    // The popup is drawn over the list: its item wins.
    std::optional<Vector2> at = target.Locate("**/Item", error);
    ASSERT_TRUE(at) << error;
    // The popup starts at (100, 100) and its item is 600 by 100, so the centre is (100 + 300, 100
    // + 50) = (400, 150).
    EXPECT_EQ(*at, (Vector2{400, 150}));
    // A longer trailing path picks the list's own item.
    at = target.Locate("**/List/Item", error);
    ASSERT_TRUE(at) << error;
    // Two objects have this path, but the one at y 700 lies outside the 600 high mask. The 800 by
    // 200 one is left, with its centre at (400, 100).
    EXPECT_EQ(*at, (Vector2{400, 100}));
    // Faded out, the popup no longer counts.
    popup->AddComponent<CanvasGroup>().SetAlpha(0);
    // The alpha sits on the parent, so this also checks that a fade reaches the children. The
    // popup stays active throughout.
    at = target.Locate("**/Item", error);
    ASSERT_TRUE(at) << error;
    EXPECT_EQ(*at, (Vector2{400, 100}));
    // Only the masked item left: visible nowhere.
    first->SetActive(false);
    EXPECT_FALSE(target.Locate("**/List/Item", error));
    // Only one path is named: the masked item is still active, while the first one, now inactive,
    // is not a candidate.
    EXPECT_EQ(error, "it matches only objects that are not visible (off the screen, masked, empty or faded out): Canvas/List/Item");
}

TEST_F(ScriptPatternTest, AMissNamesTheCandidates) {
    std::string error;
    EXPECT_FALSE(target.Locate("**/Sheet/Item", error));
    // No object is called "Sheet", so the last name of the pattern supplies the candidates.
    // Visibility does not matter here: the masked item is listed too, hence the same path twice.
    EXPECT_EQ(error, "nothing on the screen matches; objects of that name: Canvas/List/Item, Canvas/List/Item, Canvas/Popup/Item");
    EXPECT_FALSE(target.Locate("**/pop", error));
    // "pop" is only part of "Popup" and differs in case, and still counts as similar.
    EXPECT_EQ(error, "nothing on the screen matches; objects with similar names: Canvas/Popup");
    EXPECT_FALSE(target.Locate("**/Zebra", error));
    EXPECT_EQ(error, "nothing on the screen matches; no active object is named like \"Zebra\"");
    EXPECT_FALSE(target.Locate("**/", error));
    EXPECT_EQ(error, "a pattern needs a path after **/");
    EXPECT_TRUE(target.Exists("**/Popup/Item"));
    popup->SetActive(false);
    // The item itself was not switched off; an inactive parent is enough to make it stop existing
    // for the script.
    EXPECT_FALSE(target.Exists("**/Popup/Item"));
}

TEST_F(ScriptPatternTest, DumpTreeListsActiveObjectsWithTextsAndRectanglesAndTheHiddenChildren) {
    popup->SetActive(false);
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "tree.json";
    std::string error;
    ASSERT_TRUE(target.DumpTree(file.string(), error)) << error;
    const nlohmann::json tree = nlohmann::json::parse(std::ifstream(file));
    std::vector<std::string> paths;
    for (const nlohmann::json& entry : tree) paths.push_back(entry["path"].get<std::string>() + (entry["active"] ? "" : " (hidden)"));
    // Parents come before their children, in the order they were added. The hidden popup has an
    // entry but its item has none, while the masked item counts as active. The indices below rely
    // on this order: 2 is the first item and 3 its label.
    EXPECT_EQ(paths, (std::vector<std::string>{"Canvas", "Canvas/List", "Canvas/List/Item", "Canvas/List/Item/Label",
                                               "Canvas/List/Item", "Canvas/Popup (hidden)"}));
    EXPECT_EQ(tree[3]["text"], "첫 번째");
    // An object without a Text has no "text" key at all, not an empty one.
    EXPECT_FALSE(tree[2].contains("text"));
    EXPECT_EQ(tree[2]["rect"], (nlohmann::json{0, 0, 800, 200}));
    EXPECT_FALSE(target.DumpTree("/nonexistent/folder/tree.json", error));
}

TEST_F(ScriptPatternTest, WaitLogReadsEachLineOnce) {
    log::Info("Download started: dalbo_0001");
    log::Info("Download complete: dalbo_0001");
    // A match moves the reading position just past the matched line. It is the second line here,
    // so the first one is skipped for good and the next two searches find nothing until the
    // warning is logged.
    EXPECT_TRUE(target.LogContains("Download complete"));
    EXPECT_FALSE(target.LogContains("Download complete"));
    EXPECT_FALSE(target.LogContains("Download started"));  // before the last match
    log::Warning("Download complete: dalbo_0002");
    EXPECT_TRUE(target.LogContains("dalbo_0002"));
}

}  // namespace
}  // namespace engine::test
