// The default tree, generated once per test program: what the server answers, what the
// packages unpack to and what the application finds in them.
#include "engine/platform/ChildProcess.h"
#include "CueTimeline.h"
#include "support/EngineFixture.h"
#include "KitTestSupport.h"
#include "Plan.h"

#include "call/CameraData.h"
#include "call/DalboContentsInfo.h"
#include "core/ApplicationConstants.h"
#include "network/models/AgreementInfo.h"
#include "network/models/ContentsInfo.h"
#include "network/models/JsonMapper.h"
#include "network/models/VersionInfo.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>

namespace contentkit::test {
namespace {

using ::testing::AnyOf;
using ::testing::HasSubstr;
using ::testing::Not;
using Type = Json::value_t;

// Takes the place of the base marker when answers are read into the models. No test connects to
// it.
constexpr const char* kBase = "http://127.0.0.1:8000";

// Each round searches from the start again; this ends because the replacement does not contain the
// marker. The 8 is the marker's length, four letters and four braces.
std::string ReplaceBase(std::string text) {
    for (std::size_t at; (at = text.find("{{BASE}}")) != std::string::npos;) text.replace(at, 8, kBase);
    return text;
}

// The tree and its plan are made once for the suite and only read by the tests, while the scratch
// folder and its counter belong to a single test. Tests compare what the tree contains with what
// the plan says it should contain.
class DefaultTreeTest : public engine::test::EngineTest {
protected:
    // gtest runs this once, before the suite's first test. The plan is computed from default
    // options, so it matches the tree only as long as the shared tree is generated from those same
    // defaults.
    static void SetUpTestSuite() {
        tree_ = new TreeView(SharedDefaultTree(4));
        const KitOptions defaults;
        plan_ = new Plan(MakePlan(defaults.seed, defaults.calls, defaults.songs));
    }
    static void TearDownTestSuite() {
        delete tree_;
        delete plan_;
    }

    // Both accessors dereference pointers that are null until SetUpTestSuite has run, so they are
    // for use inside tests, not in static initialisers.
    static const TreeView& Tree() { return *tree_; }
    static const Plan& TreePlan() { return *plan_; }

    // Every address an answer carries (values of keys naming addresses), by where it is.
    static std::map<std::string, std::string> Addresses() {
        // Labels are built from where an address stands, such as version.terms or a content's id
        // followed by .file, so a failed check names its source. An equal label would replace the
        // earlier entry.
        std::map<std::string, std::string> found;
        const Json version = Tree().Answer("version")["result"];
        for (const char* key : {"url", "terms", "privacy", "bbs", "faq"}) found[std::string("version.") + key] = version[key];
        found["version.resource.file"] = version["resource"]["file"];
        // Labelled by type, which keeps the two events apart: one is a category event, the other a
        // keypad event.
        for (const Json& event : version["events"]) found["event " + event["type"].get<std::string>()] = event["image"];
        for (const char* answer : {"contents", "songs"}) {
            const Json result = Tree().Answer(answer)["result"];
            for (const Json& content : result["contents"])
                for (const char* key : {"colorImage", "grayImage", "file"})
                    found[content["id"].get<std::string>() + "." + key] = content[key];
            for (const Json& category : result["category"])
                for (const char* key : {"colorImage", "downImage"}) found[category["id"].get<std::string>() + "." + key] = category[key];
        }
        return found;
    }

    // One data directory per package, so that each shows exactly what it unpacks.
    std::set<std::string> UnpackAlone(const std::string& address) {
        // The counter goes up first, so the first package lands in folder 1, the second in folder
        // 2. Unpack returns the set of files it produced, which callers compare as a whole.
        const std::filesystem::path dataDir = scratch / std::to_string(++unpacked);
        return Unpack(Tree().FileOf(address), dataDir);
    }
    // Valid until the next UnpackAlone, which moves it on to another folder. Before the first one
    // it names folder 0, where nothing is unpacked.
    std::filesystem::path LastDataDir() const { return scratch / std::to_string(unpacked); }

    TempDirectory scratch;
    int unpacked = 0;

private:
    // Static because gtest builds a new fixture object for every test; the generated tree has to
    // outlive them.
    static inline TreeView* tree_ = nullptr;
    static inline Plan* plan_ = nullptr;
};

// Exactly these keys, each of this JSON type (integers in either signedness).
void ExpectShape(const Json& object, const std::map<std::string, Type>& keys, const std::string& where) {
    // Leaves only this function when the value is no object, so the caller continues with its next
    // check.
    ASSERT_TRUE(object.is_object()) << where;
    std::set<std::string> present, wanted;
    for (const auto& [key, value] : object.items()) present.insert(key);
    for (const auto& [key, type] : keys) {
        wanted.insert(key);
        // A missing key is skipped here because reading it from a const object is not allowed in
        // the JSON library. It is still reported: the comparison of the two sets at the end
        // catches missing and surplus keys alike.
        if (!object.contains(key)) continue;
        Type actual = object[key].type();
        // The JSON parser stores a non-negative whole number as unsigned: a status of 0 arrives as
        // number_unsigned. Folding that into number_integer lets one table serve both signs, while
        // a fractional number still fails.
        if (actual == Type::number_unsigned) actual = Type::number_integer;
        EXPECT_EQ(actual, type) << where << "." << key;
    }
    EXPECT_EQ(present, wanted) << where;
}

// Compares raw JSON with fixed key tables, level by level: envelope, result, then the entries of
// each list. A key added to or dropped from an answer fails until the table here is changed too.
TEST_F(DefaultTreeTest, TheAnswersCarryEveryKeyOfTheModelsInTheEnvelope) {
    const std::map<std::string, Type> envelope = {{"status", Type::number_integer}, {"result", Type::object}};
    const std::map<std::string, Type> event = {{"id", Type::number_integer}, {"title", Type::string},
                                               {"type", Type::string},       {"value", Type::string},
                                               {"modified_date", Type::number_integer}, {"image", Type::string}};
    const std::map<std::string, Type> category = {{"id", Type::string},        {"name", Type::string},
                                                  {"type", Type::string},      {"test", Type::string},
                                                  {"colorImage", Type::string}, {"downImage", Type::string},
                                                  {"contents", Type::array}};
    const std::map<std::string, Type> content = {{"id", Type::string},         {"name", Type::string},
                                                 {"type", Type::string},       {"test", Type::string},
                                                 {"colorImage", Type::string}, {"grayImage", Type::string},
                                                 {"file", Type::string},       {"fileVersion", Type::number_integer},
                                                 {"size", Type::number_integer}};

    for (const char* name : {"terms", "privacy", "version", "contents", "songs"}) {
        const Json answer = Tree().Answer(name);
        ExpectShape(answer, envelope, name);
        EXPECT_EQ(answer["status"], 0) << name;
    }
    for (const char* name : {"terms", "privacy"})
        ExpectShape(Tree().Answer(name)["result"], {{"type", Type::string}, {"body", Type::string}}, name);

    const Json version = Tree().Answer("version")["result"];
    ExpectShape(version,
                {{"lastVer", Type::string}, {"url", Type::string}, {"description", Type::string}, {"force", Type::string},
                 {"notice", Type::object}, {"events", Type::array}, {"terms", Type::string}, {"privacy", Type::string},
                 {"bbs", Type::string}, {"faq", Type::string}, {"resource", Type::object}, {"dcode", Type::string}},
                "version");
    ExpectShape(version["notice"], {{"title", Type::string}, {"message", Type::string}}, "version.notice");
    ExpectShape(version["resource"],
                {{"file", Type::string}, {"version", Type::string}, {"modified_data", Type::number_integer}},
                "version.resource");
    // Stops the test on a wrong count; an empty list would otherwise pass the loop below without
    // checking anything.
    ASSERT_EQ(version["events"].size(), 2u);
    for (const Json& each : version["events"]) ExpectShape(each, event, "event");

    for (const char* name : {"contents", "songs"}) {
        const Json result = Tree().Answer(name)["result"];
        ExpectShape(result, {{"contents", Type::array}, {"category", Type::array}}, name);
        for (const Json& each : result["contents"]) ExpectShape(each, content, std::string(name) + " content");
        for (const Json& each : result["category"]) ExpectShape(each, category, std::string(name) + " category");
    }
}

// Reads the same answers through the application's own mapper instead of as plain JSON, then
// follows the addresses in them to files of the tree.
TEST_F(DefaultTreeTest, TheAnswersReadIntoTheApplicationsModelsAndPointAtFilesOfTheTree) {
    using namespace VxNetwork;
    // Works on the file's text, so the mapper does the parsing itself, with the base marker
    // already replaced.
    auto text = [&](const char* name) { return ReplaceBase(ReadAll(Tree().Root() / "api" / (std::string(name) + ".json"))); };

    // Bodies carry line breaks and tabs as backslash sequences, as the server sends them.
    for (const char* name : {"terms", "privacy"}) {
        const AgreementInfo agreement = JsonMapper::ToObject<AgreementInfo>(text(name));
        ASSERT_TRUE(agreement.result) << name;
        EXPECT_THAT(agreement.result->body, HasSubstr("\\n")) << name;
        EXPECT_THAT(agreement.result->body, HasSubstr("\\t")) << name;
        // After parsing, a break is still two characters, a backslash and an n. A real line break
        // would mean the file had escaped it once instead of twice.
        EXPECT_THAT(agreement.result->body, Not(HasSubstr("\n"))) << name;
        EXPECT_THAT(agreement.result->body, AnyOf(HasSubstr("개인정보"), HasSubstr("약관"))) << name;
    }

    const VersionInfo version = JsonMapper::ToObject<VersionInfo>(text("version"));
    ASSERT_TRUE(version.result);
    EXPECT_EQ(version.result->lastVer, ApplicationConstants::GetVersion());
    // Out-parameters of the comparison; the -1 values are only a starting state. The result 0 is
    // what counts here.
    std::int32_t major = -1, minor = -1, patch = -1;
    EXPECT_EQ(ApplicationConstants::VersionInfo(version.result->lastVer, major, minor, patch), 0) << "no update is asked for";
    EXPECT_EQ(version.result->force, "n");
    ASSERT_TRUE(version.result->resource);
    EXPECT_FALSE(version.result->resource->file.empty());
    EXPECT_FALSE(version.result->resource->version.empty());
    EXPECT_FALSE(version.result->dcode.empty());
    ASSERT_EQ(version.result->events.size(), 2u);
    // The order is part of the check: the category event comes first, the keypad event second.
    const Event& category = version.result->events[0];
    const Event& keypad = version.result->events[1];
    EXPECT_EQ(category.type, "category");
    EXPECT_EQ(keypad.type, "keypad");
    EXPECT_EQ(keypad.value, "piano");

    const ContentsInfo calls = JsonMapper::ToObject<ContentsInfo>(text("contents"));
    const ContentsInfo songs = JsonMapper::ToObject<ContentsInfo>(text("songs"));
    ASSERT_TRUE(calls.result && songs.result);
    bool eventNamesACallCategory = false;
    // Collects over all call categories whether one has the id the category event carries. An
    // event naming a song category, or none, fails.
    for (const Category& each : calls.result->category) eventNamesACallCategory |= each.id == category.value;
    EXPECT_TRUE(eventNamesACallCategory) << category.value;
    for (const ContentsInfo* answer : {&calls, &songs})
        for (const Content& content : answer->result->contents) {
            EXPECT_GT(content.fileVersion, 0) << content.id;
            // The listed size must be the package's exact byte count on disk. The cast brings the
            // file size to the 32-bit type the model uses.
            EXPECT_EQ(content.size, static_cast<std::int32_t>(std::filesystem::file_size(
                                        Tree().Root() / "files/packages" / (content.id + ".zip"))))
                << content.id;
            EXPECT_THAT(content.name, Not(::testing::IsEmpty()));
        }

    for (const auto& [where, address] : Addresses()) {
        // rfind with position 0 looks only at the start of the text, so this is a test for a
        // prefix. Each address must be relative to the base marker, but only those below files/
        // have to exist as files.
        EXPECT_EQ(address.rfind("{{BASE}}/", 0), 0u) << where << ": " << address;
        if (address.rfind("{{BASE}}/files/", 0) == 0) {
            EXPECT_TRUE(std::filesystem::is_regular_file(Tree().FileOf(address))) << where << ": " << address;
        }
    }
    for (const char* page : {"notice", "faq"}) {
        // The notice page is found under the key bbs, the other under its own name. Wrapping the
        // literal in std::string makes this compare text; two plain character pointers would
        // compare addresses.
        const std::string html = ReadAll(Tree().FileOf(Tree().Answer("version")["result"][page == std::string("notice") ? "bbs" : "faq"]));
        EXPECT_THAT(html, HasSubstr("<meta charset=\"utf-8\">")) << page;
        EXPECT_THAT(html, AnyOf(HasSubstr("질문"), HasSubstr("공지"))) << page;
    }
}

TEST_F(DefaultTreeTest, TheCategoriesFollowTheListingRulesAndTheTreeIsSmall) {
    const Json calls = Tree().Answer("contents")["result"];
    const Json songs = Tree().Answer("songs")["result"];

    // Shared by both runs of the lambda below, so it counts listings over calls and songs
    // together.
    std::map<std::string, int> listings;
    // Checks one answer: ids are unique, types agree, each category's size lies within the limits,
    // and contents and categories refer to each other without gaps. Returns the category sizes for
    // the checks on the whole list.
    auto check = [&](const Json& result, const char* type, std::size_t minimum, std::size_t maximum) {
        std::set<std::string> ids;
        for (const Json& content : result["contents"]) {
            // insert reports false in its second part when the id was already there, which reveals
            // a content listed twice.
            EXPECT_TRUE(ids.insert(content["id"]).second) << "listed twice: " << content["id"];
            EXPECT_EQ(content["type"], type);
        }
        std::vector<std::size_t> sizes;
        for (const Json& category : result["category"]) {
            EXPECT_EQ(category["type"], type);
            sizes.push_back(category["contents"].size());
            EXPECT_GE(category["contents"].size(), minimum) << category["id"];
            EXPECT_LE(category["contents"].size(), maximum) << category["id"];
            for (const Json& id : category["contents"]) {
                // Guards against a category naming an id outside this answer, such as a song in a
                // call category.
                EXPECT_TRUE(ids.contains(id)) << category["id"] << " lists an unknown content " << id;
                ++listings[id];
            }
        }
        // The other direction: indexing the map creates a count of 0 for an id that no category
        // listed, and that fails the test.
        for (const std::string& id : ids) EXPECT_GE(listings[id], 1) << id << " is in no category";
        return sizes;
    };
    const std::vector<std::size_t> callSizes = check(calls, "CALL", 4, 8);
    const std::vector<std::size_t> songSizes = check(songs, "SONG", 3, 5);
    EXPECT_GE(callSizes.size(), 3u);
    // With the upper limit of 8, this asks for a category of seven or eight contents, and the next
    // line for one of exactly six.
    EXPECT_TRUE(std::any_of(callSizes.begin(), callSizes.end(), [](std::size_t n) { return n > 6; }));
    EXPECT_TRUE(std::any_of(callSizes.begin(), callSizes.end(), [](std::size_t n) { return n == 6; }));
    EXPECT_GE(songSizes.size(), 1u);
    EXPECT_LE(songSizes.size(), 2u);
    // Exactly two listings count; a content in three categories would not satisfy this.
    EXPECT_TRUE(std::any_of(listings.begin(), listings.end(), [](const auto& entry) { return entry.second == 2; }))
        << "one content is listed in two categories";

    // Spells out the default seed and counts, so changing a default of the kit means changing this
    // text as well.
    EXPECT_EQ(ReadJson(Tree().Root() / "tree.json"),
              Json::parse(R"({"format": "dalbo-content-tree", "version": 1, "seed": 1, "calls": 18, "songs": 5})"));
    std::uintmax_t bytes = 0;
    for (const std::string& file : FilesBelow(Tree().Root())) bytes += std::filesystem::file_size(Tree().Root() / file);
    // 60 shifted left by 20 bits is 62,914,560 bytes, or 60 MiB, for the files of the whole tree
    // together.
    EXPECT_LT(bytes, 60u << 20);
}

// Each package is unpacked into a folder of its own and the resulting set of files compared
// exactly, so a stray extra file fails as surely as a missing one. Songs are also probed as
// videos, which needs ffprobe on the machine.
TEST_F(DefaultTreeTest, EveryPackageUnpacksToExactlyTheMainFileOfItsIdAndSongsAreVideosOfTheirLength) {
    const Json calls = Tree().Answer("contents")["result"]["contents"];
    // Checked before the loop: with too few calls in the answer, the loop would pass without
    // having seen the rest.
    ASSERT_EQ(calls.size(), TreePlan().calls.size());
    for (const Json& call : calls)
        EXPECT_EQ(UnpackAlone(call["file"]), std::set<std::string>{ExpectedCallFile(call["id"])}) << call["id"];

    std::map<std::string, int> seconds;
    for (const SongPlan& song : TreePlan().songs) seconds[song.id] = song.seconds;
    const Json songs = Tree().Answer("songs")["result"]["contents"];
    ASSERT_EQ(songs.size(), TreePlan().songs.size());
    for (const Json& song : songs) {
        const std::string id = song["id"];
        ASSERT_EQ(UnpackAlone(song["file"]), std::set<std::string>{ExpectedSongFile(id)}) << id;
        const std::filesystem::path video = LastDataDir() / ExpectedSongFile(id);
        // An MP4 file starts with a box: four bytes of size, then four of type. Bytes 4 to 7
        // therefore read ftyp.
        EXPECT_EQ(ReadAll(video).substr(4, 4), "ftyp") << id;
        std::string error;
        const std::filesystem::path facts = scratch / (id + ".probe");
        // ffprobe writes its findings to a JSON file in the scratch folder, which is then read
        // back like the tree's own answers.
        ASSERT_TRUE(engine::RunProgram({"ffprobe", "-v", "error", "-show_entries", "format=duration:stream=codec_type,width,height",
                                "-of", "json", "-o", facts.string(), video.string()},
                               error))
            << error;
        const Json probe = ReadJson(facts);
        // A song missing from the plan gets 0 seconds from the map's operator[] and fails here.
        EXPECT_GE(seconds[id], 4) << id;
        EXPECT_LE(seconds[id], 8) << id;
        // ffprobe gives the duration as a JSON string, hence the conversion. It may differ from
        // the plan by 0.05 s.
        EXPECT_NEAR(std::stod(probe["format"]["duration"].get<std::string>()), seconds[id], 0.05) << id;
        std::set<std::string> streams;
        for (const Json& stream : probe["streams"]) {
            streams.insert(stream["codec_type"]);
            if (stream["codec_type"] == "video") {
                // The picture must be narrower than high, as the portrait screen is.
                EXPECT_LT(stream["width"].get<int>(), stream["height"].get<int>()) << id;
            }
        }
        // A set, so the number of streams of a kind is not checked, but a third kind, such as
        // subtitles, would fail.
        EXPECT_EQ(streams, (std::set<std::string>{"audio", "video"})) << id;
    }

    // The resource package holds the manifest bundle plus one file for each variant, numbered from
    // 1: a background with 3 variants adds files 1, 2 and 3.
    std::set<std::string> resource = {"AssetBundle/Android/Android"};
    for (const BackgroundPlan& background : TreePlan().backgrounds)
        for (int n = 1; n <= background.variants; ++n) resource.insert(ExpectedBackgroundFile(background.name, n));
    EXPECT_EQ(UnpackAlone(Tree().Answer("version")["result"]["resource"]["file"]), resource);
}

// Where a cue leaves the camera; the cue's move must go the way its name says.
struct CameraWalk {
    // Starts at the depth where the first cue places the camera.
    float z = -10;
    std::set<std::string> kinds;

    // Must be called in cue order, as each move is judged against where the last one ended. In the
    // delay vectors w is the delay, with 0 or less meaning no move, and z the depth the move ends
    // at. From -10, a move back to -13 is right because -13 is less; a following move forward to
    // -11 is right because it is greater than -13.
    void Follow(const CameraInfo& cue, const std::string& where) {
        auto turns = [](engine::Vector3 angles) { return angles.x != 0 || angles.y != 0 || angles.z != 0; };
        if (cue._zoomOutDelay.w > 0) {
            EXPECT_LT(cue._zoomOutDelay.z, z) << where << ": a move back goes away from the character";
            z = cue._zoomOutDelay.z;
            kinds.insert(turns(cue._zoomOutRotate) ? "back turning" : "back");
        }
        if (cue._zoomInDelay.w > 0) {
            EXPECT_GT(cue._zoomInDelay.z, z) << where << ": a move forward goes towards the character";
            z = cue._zoomInDelay.z;
            kinds.insert(turns(cue._zoomInRotate) ? "forward turning" : "forward");
        }
        EXPECT_GT(z, -20) << where;
        EXPECT_LT(z, 0) << where << ": the camera stays in front of the character at z = 10";
    }
};

// Takes each call the way from package to bundle to live character, then checks its four
// components against each other: the voice lasts as long as the clip, the clip's tracks find their
// objects, and the camera cues fit into the scene's time.
TEST_F(DefaultTreeTest, EveryCallBundleInstantiatesItsCharacterWithCuesClipAndAVoiceAsLongAsTheClip) {
    std::set<std::string> cueKinds;
    int randomBackgrounds = 0;
    const Json calls = Tree().Answer("contents")["result"]["contents"];
    ASSERT_EQ(calls.size(), TreePlan().calls.size());
    for (const Json& content : calls) {
        const std::string id = content["id"];
        SCOPED_TRACE(id);
        UnpackAlone(content["file"]);
        engine::BundleResult opened = engine::AssetBundle::LoadFromFile(LastDataDir() / ExpectedCallFile(id));
        ASSERT_TRUE(opened) << opened.error;
        const std::string group = id.substr(0, id.find('_'));
        // Must match the name under which the asset is stored in the bundle; the folder is the id
        // up to its first underscore.
        const std::string templateName = "assets/resource_editor/contents/dalbo/" + group + "/" + id + ".quabe";
        auto character = opened.bundle->LoadAsset(templateName, engine::AssetType::Template).asset.As<engine::TemplateAsset>();
        ASSERT_TRUE(character) << templateName;
        auto instance = character->Instantiate();
        ASSERT_TRUE(instance) << instance.Error();

        auto* info = instance->GetComponent<DalboContentsInfo>();
        auto* cues = instance->GetComponent<CameraData>();
        auto* animation = instance->GetComponent<engine::Animation>();
        auto* voice = instance->GetComponent<engine::AudioSource>();
        ASSERT_TRUE(info && cues && animation && voice);
        EXPECT_FALSE(info->_backgroundName.empty());
        EXPECT_GE(info->_randomMax, 1);
        // The comparison adds 1 for a call with more than one background to pick from, 0
        // otherwise. The total is checked after the loop, since a single call may well have just
        // one.
        randomBackgrounds += info->_randomMax > 1;
        ASSERT_TRUE(animation->clip);
        ASSERT_TRUE(voice->clip);

        const engine::AnimationClip& clip = *animation->clip;
        const double length = clip.Length();
        EXPECT_GE(length, 8.0);
        EXPECT_LE(length, 20.0);
        EXPECT_NEAR(voice->clip->LengthSeconds(), length, 1e-6);
        std::set<std::string> properties;
        for (const engine::ClipTrack& track : clip.Tracks()) {
            // Track paths are relative to the character's root. One that finds no object would
            // leave its keys without anything to move.
            EXPECT_NE(instance->FindChild(track.path), nullptr) << "track path " << track.path;
            properties.insert(std::string(engine::ClipPropertyName(track.property)));
            // A track carries its keys in one of two lists, values or sprites; one with both empty
            // would animate nothing.
            EXPECT_FALSE(track.keys.empty() && track.spriteKeys.empty()) << track.path;
            // Sprite keys resolved to textures of the bundle when the clip was read.
            for (const engine::ClipSpriteKey& key : track.spriteKeys)
                EXPECT_TRUE(key.sprite.texture && key.sprite.texture->Width() > 0) << track.path << " switches to " << key.asset;
        }
        // Gathered over all tracks of the clip: the three kinds must all occur, and no other.
        EXPECT_EQ(properties, (std::set<std::string>{"position", "rotation", "sprite"}));

        // Inactive children are included, so a sprite hidden at first must have its texture as
        // well.
        for (auto* sprite : instance->GetComponentsInChildren<engine::SpriteRenderer>(engine::Inactive::Include))
            EXPECT_TRUE(sprite->sprite && sprite->sprite->texture && sprite->sprite->texture->Width() > 0)
                << sprite->GetGameObject().Name();
        EXPECT_GE(instance->GetComponentsInChildren<engine::SpriteRenderer>().size(), 6u);

        ASSERT_FALSE(cues->_cameraInfoList.empty());
        EXPECT_EQ(cues->_cameraInfoList[0]._position, (engine::Vector3{0, 6.5f, -10}));
        CameraWalk walk;
        double waited = 0;
        std::vector<CueDelays> delays;
        for (const CameraInfo& cue : cues->_cameraInfoList) {
            walk.Follow(cue, id);
            // Adds up the delays of the moves back alone. A cue without such a move may have a
            // negative delay, which max keeps from lowering the sum.
            waited += std::max(0.0f, cue._zoomOutDelay.w);
            delays.push_back({cue._zoomOutDelay.w, cue._zoomInDelay.w});
        }
        EXPECT_LT(waited, length) << "the moves back start within the clip";
        // Example with a 10 s clip and one cue of delays 2 and 4: the move back runs from 2 to
        // 3.03 s, the move forward from 7.03 to 8.07 s. The scene ends at 3.03 + (10 - 2) = 11.03
        // s, so the last move is over in time.
        const CueTimeline timeline = TimeCues(delays, length);
        EXPECT_GT(SmallestGap(timeline), 0) << "one camera move at a time";
        // The moves are sorted by start and all last equally long, so the last one in the list is
        // also the last to end.
        EXPECT_LT(timeline.moves.back().end, timeline.sceneEnd);
        EXPECT_TRUE(walk.kinds.contains("back"));
        EXPECT_TRUE(walk.kinds.contains("forward turning") || walk.kinds.contains("forward"));
        // One call needs a move back and some move forward; the four kinds are asked for only over
        // all calls together, after the loop.
        cueKinds.insert(walk.kinds.begin(), walk.kinds.end());
        // Removes the character before the next call's is made, so they do not pile up in the
        // scene.
        engine::Destroy(&*instance);
    }
    EXPECT_EQ(cueKinds, (std::set<std::string>{"back", "back turning", "forward", "forward turning"}));
    EXPECT_GT(randomBackgrounds, 0) << "some calls pick among several backgrounds";
}

// Goes from the plan's calls rather than from the package's files: every variant a call may pick
// must be listed in the manifest, load, and be large and far enough away to fill the view.
TEST_F(DefaultTreeTest, EveryBackgroundACallCanPickIsInTheResourcePackageAndFillsTheView) {
    UnpackAlone(Tree().Answer("version")["result"]["resource"]["file"]);
    const std::filesystem::path dataDir = LastDataDir();
    engine::BundleResult manifestBundle = engine::AssetBundle::LoadFromFile(dataDir / "AssetBundle/Android/Android");
    ASSERT_TRUE(manifestBundle) << manifestBundle.error;
    auto manifest = manifestBundle.bundle->LoadManifest();
    ASSERT_TRUE(manifest);
    const std::vector<std::string> listed = manifest->GetAllAssetBundles();
    auto inManifest = [&](const std::string& file) {
        // The manifest lists bundles relative to the platform folder, so that prefix is cut off
        // before the search. The paths passed in must start with it.
        const std::string name = file.substr(std::string("AssetBundle/Android/").size());
        return std::find(listed.begin(), listed.end(), name) != listed.end();
    };

    // The background's sprite must cover what the camera sees from its farthest cue, even
    // tilted by a few degrees; the view is 60 degrees high and 800/1280 as wide as high.
    const double halfAngle = (30.0 + 8.0) * std::numbers::pi / 180;
    const double aspect = 800.0 / 1280.0;
    // The depth and height of the camera the sizes below are worked out for.
    const double farthestCamera = -14, cameraHeight = 7.2;

    for (const CallPlan& call : TreePlan().calls) {
        // Call bundles are in the manifest too, although their files come in the calls' own
        // packages.
        EXPECT_TRUE(inManifest(ExpectedCallFile(call.id))) << call.id;
        for (int n = 1; n <= call.randomMax; ++n) {
            const std::string file = ExpectedBackgroundFile(call.backgroundName, n);
            SCOPED_TRACE(file);
            EXPECT_TRUE(inManifest(file));
            engine::BundleResult opened = engine::AssetBundle::LoadFromFile(dataDir / file);
            ASSERT_TRUE(opened) << opened.error;
            const std::string name = "assets/resource_editor/contents/background/" + call.backgroundName + "/" +
                                     std::to_string(n) + ".quabe";
            auto background = opened.bundle->LoadAsset(name, engine::AssetType::Template).asset.As<engine::TemplateAsset>();
            ASSERT_TRUE(background) << name;
            auto instance = background->Instantiate();
            ASSERT_TRUE(instance) << instance.Error();
            auto sprites = instance->GetComponentsInChildren<engine::SpriteRenderer>();
            // Exactly one sprite makes up a background, so measuring the first one measures all of
            // it.
            ASSERT_EQ(sprites.size(), 1u);
            const engine::SpriteRenderer& scenery = *sprites[0];
            ASSERT_TRUE(scenery.sprite && scenery.sprite->texture);
            const engine::Vector3 at = scenery.GetGameObject().GetTransform().Position();
            const engine::Vector2 size = scenery.WorldSize();
            // Example: scenery at z = 20 is 34 units from the camera, so half the visible height
            // is about 26.6. The picture must then reach from 7.2 - 26.6 = -19.4 up to 33.8, and
            // 26.6 * 0.625 = 16.6 to either side.
            const double distance = at.z - farthestCamera;
            const double halfHeight = distance * std::tan(halfAngle);
            EXPECT_LE(at.y - size.y / 2, cameraHeight - halfHeight);
            EXPECT_GE(at.y + size.y / 2, cameraHeight + halfHeight);
            EXPECT_GE(size.x / 2, halfHeight * aspect);
            // The character's parent stands at z = 10 in the scene; scenery at or before that
            // depth could cover it.
            EXPECT_GT(at.z, 10.0) << "behind the character";
            engine::Destroy(&*instance);
        }
    }
}

}  // namespace
}  // namespace contentkit::test
