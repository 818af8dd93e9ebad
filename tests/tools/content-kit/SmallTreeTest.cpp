// Small trees: the same options give the same bytes, the melody voice, where a tree may go.
#include "KitTestSupport.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"

#include <gmock/gmock.h>

#include <fstream>

namespace contentkit::test {
namespace {

using ::testing::HasSubstr;

// Two calls and one song keep generation short, and two threads make the byte comparison cover a
// run that was asked to use more than one.
KitOptions Small(std::uint64_t seed, VoiceSource voice = VoiceSource::Auto) {
    KitOptions options;
    options.seed = seed;
    options.calls = 2;
    options.songs = 1;
    options.voice = voice;
    options.threads = 2;
    return options;
}

// Keys are relative to the root, so trees in different temporary folders can be compared. Every
// file is held in memory, which suits small trees only.
std::map<std::string, std::string> Contents(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    for (const std::string& file : FilesBelow(root)) files[file] = ReadAll(root / file);
    return files;
}

TEST(ContentKitSmallTree, TheSameSeedGivesTheSameBytesAndAnotherSeedOtherContent) {
    const GeneratedTree first(Small(5));
    const GeneratedTree second(Small(5));
    const GeneratedTree other(Small(6));
    const auto a = Contents(first.Root()), b = Contents(second.Root()), c = Contents(other.Root());
    // Equal counts, together with each name of `a` being found in `b`, prove that both trees hold
    // the same set of files.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [file, bytes] : a) {
        ASSERT_TRUE(b.contains(file)) << file;
        // Comparing inside EXPECT_TRUE keeps the bytes of whole packages out of the failure
        // message, which EXPECT_EQ would print.
        EXPECT_TRUE(bytes == b.at(file)) << file << " differs between two runs with the same seed";
    }
    EXPECT_EQ(FilesBelow(other.Root()), FilesBelow(first.Root())) << "the seed changes no names";
    // One call package, one song package and the shared resources are compared by name; at()
    // throws if one of them is absent.
    for (const char* file : {"files/packages/dalbo_0101.zip", "files/packages/song_0101.zip", "files/resource/resource.zip"})
        EXPECT_NE(a.at(file), c.at(file)) << file;
}

// Checks the summary of a tree with one call and no song against the files on disk, then unpacks
// the call's package and compares the length stated in its clip with the length of its voice
// sound.
TEST(ContentKitSmallTree, AMelodyVoiceLastsExactlyAsLongAsTheClip) {
    KitOptions options = Small(3, VoiceSource::Melody);
    options.calls = 1;
    options.songs = 0;
    const GeneratedTree tree(options);
    EXPECT_EQ(tree.Summary().voice, "melody");
    EXPECT_EQ(tree.Summary().calls, 1);
    EXPECT_EQ(tree.Summary().songs, 0);
    // One category is expected although the songs answer, checked below, lists none.
    EXPECT_EQ(tree.Summary().categories, 1);
    std::uintmax_t bytes = 0;
    for (const std::string& file : FilesBelow(tree.Root())) bytes += std::filesystem::file_size(tree.Root() / file);
    // FilesBelow lists the whole tree, so the summary has to count tree.json and the answers too,
    // not just the packages.
    EXPECT_EQ(tree.Summary().files, static_cast<int>(FilesBelow(tree.Root()).size()));
    EXPECT_EQ(tree.Summary().bytes, bytes);
    EXPECT_EQ(ReadJson(tree.Root() / "tree.json")["songs"], 0);
    const Json songs = tree.Answer("songs")["result"];
    EXPECT_TRUE(songs["contents"].empty() && songs["category"].empty());

    TempDirectory data;
    Unpack(tree.Root() / "files/packages/dalbo_0101.zip", data.Path());
    // ExpectedCallFile gives a path relative to the data folder, so this also proves that the
    // package unpacks to the place derived from the id.
    engine::BundleResult opened = engine::AssetBundle::LoadFromFile(data / ExpectedCallFile("dalbo_0101"));
    ASSERT_TRUE(opened) << opened.error;
    // Assets inside the bundle are named in lower case below a folder called after the id, the
    // same path as the bundle file without its extension.
    const std::string base = "assets/resource_editor/contents/dalbo/dalbo/dalbo_0101/";
    auto clip = opened.bundle->LoadAsset(base + "talk.anim", engine::AssetType::Text).asset.As<engine::TextAsset>();
    auto voice = opened.bundle->LoadAsset(base + "voice.wav", engine::AssetType::AudioClip).asset.As<engine::AudioClip>();
    // Both are dereferenced below, so a missing asset has to end the test here.
    ASSERT_TRUE(clip && voice);
    const double length = Json::parse(clip->Text())["length"];
    EXPECT_GE(length, 8.0);
    EXPECT_LE(length, 20.0);
    // EXPECT_DOUBLE_EQ tolerates only a few units in the last place, so a voice that is one sample
    // too long or too short fails.
    EXPECT_DOUBLE_EQ(voice->LengthSeconds(), length);
}

// Goes through the kinds of target in turn: an older tree, an empty folder, a folder with foreign
// files and a plain file. The first two are accepted, the others refused with a message.
TEST(ContentKitSmallTree, ATreeReplacesAnOlderTreeButNothingElse) {
    KitOptions options = Small(1, VoiceSource::Melody);
    options.calls = 1;
    options.songs = 0;
    TempDirectory folder;
    KitSummary summary;
    std::string error;

    const std::filesystem::path tree = folder / "tree";
    ASSERT_TRUE(GenerateTree(tree, options, summary, error)) << error;
    WriteFile(tree / "stale.txt", "left from before");
    // Appending "" gives the path a trailing slash and an empty file name, so the replacement has
    // to work for that spelling of the folder as well.
    ASSERT_TRUE(GenerateTree(tree / "", options, summary, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(tree / "stale.txt")) << "the old tree is replaced whole";
    EXPECT_TRUE(std::filesystem::exists(tree / "api/version.json"));

    const std::filesystem::path empty = folder / "empty";
    std::filesystem::create_directory(empty);
    EXPECT_TRUE(GenerateTree(empty, options, summary, error)) << error;

    // Finding the letter intact after the refusal shows that the folder is judged before anything
    // in it is deleted.
    const std::filesystem::path foreign = folder / "documents";
    std::filesystem::create_directory(foreign);
    WriteFile(foreign / "letter.txt", "keep me");
    EXPECT_FALSE(GenerateTree(foreign, options, summary, error));
    EXPECT_THAT(error, HasSubstr("holds no content tree"));
    EXPECT_EQ(ReadFile(foreign / "letter.txt"), "keep me");

    // This file and letter.txt are the 2 added to the count at the end; a leftover temporary file
    // anywhere in `folder` would make that count too high.
    WriteFile(folder / "file", "a file");
    EXPECT_FALSE(GenerateTree(folder / "file", options, summary, error));
    EXPECT_THAT(error, HasSubstr("not a folder"));

    // Nothing is left behind beside the trees.
    EXPECT_EQ(FilesBelow(folder.Path()).size(), FilesBelow(tree).size() + FilesBelow(empty).size() + 2);
}

}  // namespace
}  // namespace contentkit::test
