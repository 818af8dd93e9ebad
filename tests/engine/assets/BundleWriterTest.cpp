/*
 * Checks the bundle writer twice over: through direct calls to BundleWriter, and through the
 * command-line tool run as a separate process. The direct tests hand bad names, bytes, folders and
 * manifests to the writer and expect false plus an error text that contains a given phrase. The
 * tool tests fill a temporary directory, run a command, then look at its exit status and joined
 * output. One of them also opens the packed file with AssetBundle, so that what was written is
 * compared with what a reader gets back.
 */
#include "engine/assets/BundleWriter.h"

#include "../templates/TemplateTestTypes.h"
#include "AssetTestFiles.h"
#include "engine/assets/AssetBundle.h"

#include "support/RunProcess.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(BundleWriterTest, RefusesNamesAndContentThatWouldNotLoad) {
    struct Case {
        std::string name;
        Bytes bytes;
        std::string expected;
    };
    // The first five cases fail on the name alone, since their one-byte content is never the
    // complaint. The rest have usable names and fail because the bytes are decoded at packing
    // time, so an asset that cannot load is stopped before it reaches a bundle.
    const Case cases[] = {
        {"notes.txt", ToBytes("x"), "has no asset extension (.quabe template"},
        {"../up.bytes", ToBytes("x"), "is not an asset name"},
        {"/abs.bytes", ToBytes("x"), "is not an asset name"},
        {"a//b.bytes", ToBytes("x"), "is not an asset name"},
        {"assetbundlemanifest", ToBytes("x"), "is not an asset name"},
        {"face.png", ToBytes("x"), "the texture \"face.png\" does not load"},
        {"voice.wav", ToBytes("x"), "the sound \"voice.wav\" does not load"},
        {"hero.quabe", ToBytes(R"({"name": "Hero", "components": [{"type": "Nope"}]})"), "unknown component type \"Nope\""},
        {"hero.quabe", ToBytes("{"), "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new writer per case keeps the zero count below meaningful, and keeps the two
        // hero.quabe cases from meeting each other as duplicates.
        BundleWriter writer;
        std::string error;
        EXPECT_FALSE(writer.Add(c.name, c.bytes, error));
        EXPECT_THAT(error, HasSubstr(c.expected));
        // A refused asset must leave no entry behind.
        EXPECT_EQ(writer.AssetCount(), 0u);
    }
}

TEST(BundleWriterTest, NamesAreLowerCasedSoTwoThatDifferOnlyInCaseCollide) {
    BundleWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Add("Data/Levels.BYTES", ToBytes("1"), error)) << error;
    // The contents differ ("1" and "2"), so the clash comes from the name: "Data/Levels.BYTES" was
    // already stored as "data/levels.bytes".
    EXPECT_FALSE(writer.Add("data/levels.bytes", ToBytes("2"), error));
    EXPECT_THAT(error, HasSubstr("is packed twice (asset names are lower-cased: \"data/levels.bytes\")"));
}

TEST(BundleWriterTest, AFolderFileThatDoesNotPackNamesTheFile) {
    TempDirectory dir;
    WriteSampleContent(dir.Path());
    WriteFile(dir / "Assets/readme.txt", "notes");
    BundleWriter writer;
    std::string error;
    EXPECT_FALSE(writer.AddFolder(dir.Path(), error));
    // The path on disk comes first, then the name relative to the packed folder, still in the
    // spelling the author used.
    EXPECT_THAT(error, HasSubstr((dir / "Assets/readme.txt").string() + ": \"Assets/readme.txt\" has no asset extension"));
    EXPECT_FALSE(writer.AddFolder(dir / "nothing", error));
    EXPECT_THAT(error, HasSubstr("not a folder"));
}

TEST(BundleWriterTest, TheSameFolderPacksToTheSameBytes) {
    TempDirectory dir;
    WriteSampleContent(dir.Path());
    Bytes first, second;
    std::string error;
    BundleWriter a, b;
    // The && stops before writing if the folder did not pack, so error holds the message of the
    // step that failed. Two separate writers are used so that the second result owes nothing to
    // state left in the first.
    ASSERT_TRUE(a.AddFolder(dir.Path(), error) && a.WriteToMemory(first, error)) << error;
    ASSERT_TRUE(b.AddFolder(dir.Path(), error) && b.WriteToMemory(second, error)) << error;
    EXPECT_EQ(first, second);
}

TEST(BundleWriterTest, AManifestWithBadEntriesIsRefusedNamingTheFile) {
    TempDirectory dir;
    // The cases go from the outside in: wrong top-level type, missing key ("bundle" for
    // "bundles"), a string where a list belongs, then a number and an empty string as list
    // elements.
    const std::pair<const char*, const char*> cases[] = {
        {R"([1, 2])", "the manifest is not a JSON object"},
        {R"({"bundle": {}})", "no \"bundles\" object"},
        {R"({"bundles": {"a": "b"}})", "\"a\" is not a list of bundle names"},
        {R"({"bundles": {"a": [1]}})", "lists something that is not a bundle name"},
        {R"({"bundles": {"a": [""]}})", "lists something that is not a bundle name"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        WriteFile(dir / "manifest.json", text);
        BundleWriter writer;
        std::string error;
        EXPECT_FALSE(writer.AddManifestFile(dir / "manifest.json", error));
        EXPECT_THAT(error, HasSubstr(expected));
        EXPECT_THAT(error, HasSubstr((dir / "manifest.json").string()));
    }
}

// The dalbo-bundle command, run as content authors run it.
class BundleToolTest : public ::testing::Test {
protected:
    struct Run {
        int status;
        std::string output;  // stdout, then stderr
    };
    // Puts the tool's path in front, so callers pass just what a user would type after the command
    // name. Joining the two streams means a check on output cannot tell which stream a text came
    // from.
    static Run Tool(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), DALBO_BUNDLE_TOOL);
        const dalbo::interop::ProcessResult run = dalbo::interop::RunProcess(arguments);
        return {run.exitCode, run.out + run.err};
    }
    std::string In(const char* name) const { return (dir / name).string(); }

    // GoogleTest builds a new fixture object for each test, so files written by one test are not
    // seen by the next.
    TempDirectory dir;
};

TEST_F(BundleToolTest, PackThenListShowsEveryAssetAndTheDependencies) {
    WriteSampleContent(dir / "content");
    // The tool knows the application's component types, not the tests'.
    WriteBytes(dir / "content/Assets/Resource_Editor/Contents/Dalbo/Dalbo_0001.quabe",
               ToBytes(R"({"name": "Dalbo", "children": [{"name": "Head"}]})"));
    // Lying inside the packed folder, the manifest is picked up without the --manifest option. Its
    // key is written with capitals and is expected back in lower case, both in the listing and in
    // the loaded manifest.
    WriteFile(dir / "content/manifest.json",
              R"({"bundles": {"Assets/Resource_Editor/Contents/Dalbo/dalbo_0001.quabe.movra3d": ["shared.movra3d"]}})");
    // Nothing here creates "out", so pack has to make the parent folder itself.
    const std::filesystem::path out = dir / "out/dalbo_0001.quabe.movra3d";

    Run pack = Tool({"pack", In("content"), out.string()});
    ASSERT_EQ(pack.status, 0) << pack.output;
    // The 11 depends on what WriteSampleContent puts in the folder. Adding a sample asset means
    // changing it here, in the listing check and in the GetAllAssetNames check.
    EXPECT_THAT(pack.output, HasSubstr("packed 11 assets into " + out.string()));

    Run list = Tool({"list", out.string()});
    ASSERT_EQ(list.status, 0) << list.output;
    EXPECT_THAT(list.output, HasSubstr(out.string() + ": 11 assets"));
    // The run of spaces is part of the expected text, so a change to the listing's column widths
    // fails here.
    EXPECT_THAT(list.output, HasSubstr("texture             76  assets/resource_editor/contents/dalbo/face.png"));
    EXPECT_THAT(list.output, HasSubstr("template"));
    EXPECT_THAT(list.output, HasSubstr("manifest"));
    EXPECT_THAT(list.output, HasSubstr("assets/resource_editor/contents/dalbo/dalbo_0001.quabe.movra3d -> shared.movra3d"));

    auto bundle = AssetBundle::LoadFromFile(out).bundle;
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->GetAllAssetNames().size(), 11u);
    EXPECT_THAT(bundle->LoadManifest()->GetAllDependencies("assets/resource_editor/contents/dalbo/dalbo_0001.quabe.movra3d"),
                ElementsAre("shared.movra3d"));
}

// An empty folder is accepted when a manifest is given with the option; without one the same
// folder ends in "nothing to pack", as the failure cases below show. The output name has no
// extension, and list still reads it.
TEST_F(BundleToolTest, AManifestOptionMakesAManifestOnlyBundle) {
    std::filesystem::create_directories(dir / "empty");
    WriteFile(dir / "deps.json", R"({"bundles": {"a.movra3d": ["b.movra3d", "c.movra3d"]}})");
    Run pack = Tool({"pack", In("empty"), In("Android"), "--manifest", In("deps.json")});
    ASSERT_EQ(pack.status, 0) << pack.output;
    Run list = Tool({"list", In("Android")});
    EXPECT_THAT(list.output, HasSubstr("a.movra3d -> b.movra3d, c.movra3d"));
}

// Status 0 is for help, 2 for a command line that cannot be understood, and 1 for a well-formed
// command whose work failed.
TEST_F(BundleToolTest, FailuresAndWrongCommandLinesExitWithTheirStatus) {
    std::filesystem::create_directories(dir / "empty");
    WriteBytes(dir / "bad/Face.png", ToBytes("no picture"));
    WriteFile(dir / "junk.movra3d", "junk");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string expected;
    };
    // The names "a" and "b" are not created by the test: those command lines are rejected with 2
    // for their form, not with 1 for missing files. In the status 1 group, bad/Face.png is
    // reported as "face.png" because the name is lower-cased before the texture is checked.
    const Case cases[] = {
        {{"--help"}, 0, "lower-cased"},
        {{}, 2, "usage: dalbo-bundle pack DIR OUT"},
        {{"pack", "onlyone"}, 2, "dalbo-bundle: pack needs OUT\nusage:"},
        {{"pack", "a", "b", "--manifest"}, 2, "--manifest needs a value"},
        {{"pack", "a", "--manifest", "m", "b", "--manifest", "n"}, 2, "--manifest given more than once"},
        {{"list", "a", "b"}, 2, "unexpected argument \"b\""},
        {{"unpack", "a", "b"}, 2, "unknown command \"unpack\""},
        {{"pack", In("empty"), In("x.movra3d")}, 1, "nothing to pack"},
        {{"pack", In("bad"), In("x.movra3d")}, 1, "the texture \"face.png\" does not load"},
        {{"list", In("missing.movra3d")}, 1, "the file does not exist"},
        {{"list", In("junk.movra3d")}, 1, "Not a zip archive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Run run = Tool(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_THAT(run.output, HasSubstr(c.expected));
    }
    // Both failing pack commands were given this output path, and neither may leave a file there.
    EXPECT_FALSE(std::filesystem::exists(dir / "x.movra3d"));
}

}  // namespace
}  // namespace engine::test
