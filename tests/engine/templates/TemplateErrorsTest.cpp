// Broken templates: each is written into a scratch resources folder and must fail with a
// message naming the file, the object and, where there is one, the component and field, and
// leave nothing behind in the scene.
#include "engine/templates/Templates.h"

#include "TemplateTestTypes.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <gmock/gmock.h>

#include <fstream>
#include <unistd.h>

namespace engine::test {
namespace {

using ::testing::HasSubstr;

struct BrokenCase {
    // Used as the test's name suffix, where googletest accepts only letters, digits and
    // underscores and needs each name to be unique.
    const char* label;
    std::string json;
    std::vector<std::string> fragments;  // each must be in the message
};

// A root with two children; `child` is the body of "Child" (after its name).
std::string Tree(const std::string& child, const std::string& rootExtra = "") {
    // Both strings are pasted in as raw JSON, so a non-empty one has to begin with a comma. A
    // child of `, "childs": []` gives {"name": "Child", "childs": []}. Panel/Title carries a
    // Receiver so that cases have a real object to refer to.
    return R"({"name": "Root")" + rootExtra + R"(, "children": [
        {"name": "Panel", "children": [{"name": "Title", "components": [{"type": "TemplateTest.Receiver"}]}]},
        {"name": "Child")" + child + "}]}";
}

// One run per BrokenCase, each with a scratch folder of its own that SetUp creates and TearDown
// deletes with everything in it.
class TemplateErrors : public EngineTest, public ::testing::WithParamInterface<BrokenCase> {
protected:
    void SetUp() override {
        // The counter separates the tests of one process and the process id separates processes
        // running at the same time, so no two of them write into or delete the same folder.
        static int counter = 0;
        folder = std::filesystem::temp_directory_path() /
                 ("dalbo-template-errors-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        // The subfolder has to exist first, because opening an ofstream does not create missing
        // folders.
        std::filesystem::create_directories(folder / "Broken");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void Write(const std::string& name, const std::string& text) {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the library reads it.
        std::ofstream(folder / (name + ".json"), std::ios::binary) << text;
    }

    std::filesystem::path folder;
};

TEST_P(TemplateErrors, NameTheFileAndThePlace) {
    const BrokenCase& broken = GetParam();
    Write("Broken/Case", broken.json);
    Templates library(folder);
    LogCapture log;
    // Counted before the attempt, so that a root left over from a half-built instance shows up as
    // a difference afterwards.
    std::size_t rootsBefore = Scenes().ActiveScene()->RootCount();

    auto made = library.Instantiate("Broken/Case");

    // An ASSERT, since the checks below read the error of a failed result and mean nothing if an
    // instance was made.
    ASSERT_FALSE(made);
    EXPECT_THAT(made.Error(), HasSubstr((folder / "Broken/Case.json").string()));
    for (const std::string& fragment : broken.fragments) EXPECT_THAT(made.Error(), HasSubstr(fragment));
    // The same message must reach both the caller, as the returned error, and the log.
    EXPECT_TRUE(log.Contains(LogLevel::Error, made.Error()));
    EXPECT_EQ(Scenes().ActiveScene()->RootCount(), rootsBefore) << "a failed instance leaves nothing behind";
}

// Left open on purpose: a case adds the fields object, then } to close the component and ] to
// close the list. With `{"colour": 1}}]` the first } ends the fields, the second the component.
const std::string kEveryField = R"(, "components": [{"type": "TemplateTest.EveryField", "fields": )";

// Object references are written from the root's children, without the root's name: "Panel/Title"
// used by Root/Child means Root/Panel/Title, while messages give the place of the fault with the
// root, as "Root/Child". Fragments are matched one by one, so their order and the words between
// them are free. In NumberTooLarge a 1 followed by 400 eights is about 1.9e400, beyond the roughly
// 1.8e308 a double can hold, so the parser itself has to report it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateErrors,
    ::testing::Values(
        BrokenCase{"BadJson", R"({"name": "Root", "children": [)", {"not valid JSON"}},
        BrokenCase{"NumberTooLarge", R"({"name": "Root", "x": 1)" + std::string(400, '8') + "}",
                   {"not valid JSON", "number overflow"}},
        BrokenCase{"UnknownType", Tree(R"(, "components": [{"type": "NoSuchType"}])"),
                   {"object \"Root/Child\"", "unknown component type \"NoSuchType\""}},
        BrokenCase{"UnknownField", Tree(kEveryField + R"({"colour": 1}}])"),
                   {"object \"Root/Child\"", "component \"TemplateTest.EveryField\"", "field \"colour\"",
                    "unknown field", "tint"}},
        BrokenCase{"WrongKind", Tree(kEveryField + R"({"count": "seven"}}])"),
                   {"object \"Root/Child\"", "TemplateTest.EveryField.count", "expected int, got text"}},
        BrokenCase{"PlainListForAVector", Tree(kEveryField + R"({"offset": [1, 2]}}])"),
                   {"object \"Root/Child\"", "TemplateTest.EveryField.offset", "expected vector2, got list"}},
        BrokenCase{"WrongKindInAList", Tree(kEveryField + R"({"numbers": [1, "two"]}}])"),
                   {"TemplateTest.EveryField.numbers", "entry 1", "expected int, got text"}},
        BrokenCase{"ReferenceToAnObjectWithoutTheComponent",
                   Tree(kEveryField + R"({"button": {"object": "Panel/Title"}}}])"),
                   {"TemplateTest.EveryField.button", "has no TemplateTest.FakeButton"}},
        BrokenCase{"DanglingReference", Tree(kEveryField + R"({"target": {"object": "Panel/Nope"}}}])"),
                   {"object \"Root/Child\"", "field \"target\"", "no object \"Panel/Nope\""}},
        BrokenCase{"DanglingBindingTarget",
                   Tree(R"(, "components": [{"type": "TemplateTest.FakeButton", "fields": {"onClick": {"event": [{"target": "Nope", "operation": "Ping"}]}}}])"),
                   {"field \"onClick\"", "binding 0", "no object \"Nope\""}},
        BrokenCase{"BindingToAMissingOperation",
                   Tree(R"(, "components": [{"type": "TemplateTest.FakeButton", "fields": {"onClick": {"event": [{"target": "Panel/Title", "operation": "Fly"}]}}}])"),
                   {"field \"onClick\"", "binding 0", "has no component with the operation \"Fly\""}},
        BrokenCase{"BindingWithABadArgument",
                   Tree(R"(, "components": [{"type": "TemplateTest.FakeButton", "fields": {"onClick": {"event": [{"target": "Panel/Title", "operation": "Count", "argument": "many"}]}}}])"),
                   {"binding 0", "expected a whole number argument, got \"many\""}},
        BrokenCase{"UnknownObjectKey", Tree(R"(, "childs": [])"),
                   {"object \"Root/Child\"", "unknown key \"childs\""}},
        BrokenCase{"ChildWithoutAName", R"({"name": "Root", "children": [{"active": true}]})",
                   {"object \"Root\": a child", "needs a name"}},
        BrokenCase{"NullValue", Tree(kEveryField + R"({"target": null}}])"),
                   {"field \"target\"", "null is not a value"}},
        BrokenCase{"UnknownValueTag", Tree(kEveryField + R"({"tint": {"color": [1, 1, 1]}}}])"),
                   {"field \"tint\"", "one of the keys"}},
        BrokenCase{"BothLayouts", Tree(R"(, "rect": {}, "transform": {})"),
                   {"object \"Root/Child\"", "either \"transform\" or \"rect\""}},
        BrokenCase{"MixedRectLayouts", Tree(R"(, "rect": {"offsetMin": [0, 0], "sizeDelta": [1, 1]})"),
                   {"object \"Root/Child\": rect", "offsetMin/offsetMax or anchoredPosition/sizeDelta"}},
        BrokenCase{"AnimatorTrackToAMissingObject",
                   Tree(R"(, "animator": {"states": [{"name": "s", "length": 1, "tracks": [{"path": "Nope", "property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}]}]}]})"),
                   {"object \"Root/Child\": animator: state \"s\": track 0: path", "no object \"Nope\""}},
        BrokenCase{"AnimatorEventWithoutReceiver",
                   Tree(R"(, "animator": {"states": [{"name": "s", "length": 1, "events": [{"time": 1, "operation": "PopupAnimationEnd"}]}]})"),
                   {"animator: state \"s\": event 0", "no component of the object has the operation \"PopupAnimationEnd\""}},
        BrokenCase{"AnimatorUnknownSpeedParameter",
                   Tree(R"(, "animator": {"states": [{"name": "s", "length": 1, "speedParameter": "Direction"}]})"),
                   {"speedParameter", "no parameter \"Direction\""}},
        BrokenCase{"AnimatorKeysOutOfOrder",
                   Tree(R"(, "animator": {"states": [{"name": "s", "length": 1, "tracks": [{"property": "alpha", "keys": [{"time": 0.5, "value": 1}, {"time": 0.2, "value": 0}]}]}]})"),
                   {"track 0: key 1: time", "ascending"}},
        BrokenCase{"AnimatorZeroLength", Tree(R"(, "animator": {"states": [{"name": "s", "length": 0}]})"),
                   {"state \"s\": length", "more than 0"}}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.label); });

// These tests look up names in the source tree's own resources folder and write nothing, so they
// need no scratch folder.
class TemplateLookupErrors : public EngineTest {
protected:
    Templates library{ResourcesFolder()};
};

// The name is given without an extension, and the message must show the file name with .json added
// as well as the folder that was searched.
TEST_F(TemplateLookupErrors, AMissingFileNamesWhereItWasLooked) {
    auto made = library.Instantiate("templates/test/NoSuchTemplate");
    ASSERT_FALSE(made);
    EXPECT_THAT(made.Error(), HasSubstr("NoSuchTemplate.json: cannot read the template"));
    EXPECT_THAT(made.Error(), HasSubstr(ResourcesFolder().string()));
}

TEST_F(TemplateLookupErrors, NamesOutsideTheFolderAreRefused) {
    // In order: empty, absolute, climbing out with "..", a "." step, an empty step, backslashes
    // and a drive letter. A "." or doubled slash would still lead inside the folder on most file
    // systems, but such spellings are refused too, so the check is on the form of the name.
    for (const char* name : {"", "/etc/passwd", "../resources/templates/test/Gallery", "templates/./test/Gallery",
                             "templates//test/Gallery", "templates\\test\\Gallery", "C:/Gallery"}) {
        // The expected message is about the path, not about a file that cannot be read, so the
        // name must be turned down before the file's absence could be reported.
        auto loaded = library.Load(name);
        EXPECT_FALSE(loaded) << name;
        EXPECT_THAT(loaded.Error(), HasSubstr("is not a relative resource path")) << name;
    }
}

}  // namespace
}  // namespace engine::test
