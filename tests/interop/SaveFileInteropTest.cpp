// Save files travel both ways between our serializer (dalbo-savefile) and the platform's own
// BinaryFormatter (dalbo-savefile-peer, run on Mono): a fixture graph written by either side
// reads back unchanged on the other.
#include "support/RunProcess.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace dalbo::interop {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

struct Fixture {
    const char* file;  // under tests/interop/fixtures
    const char* root;
};

const Fixture kFixtures[] = {
    {"appData.json", "appData"},
    {"appData-empty.json", "appData"},
    {"appData-null-lists.json", "appData"},
    {"notification.json", "notification"},
    {"notification-empty.json", "notification"},
    {"characterData.json", "characterData"},
    {"characterData-empty.json", "characterData"},
    {"categoryData.json", "categoryData"},
    {"categoryData-long.json", "categoryData"},
};

void PrintTo(const Fixture& fixture, std::ostream* os) { *os << fixture.file; }

// Empty when the Mono side is in place, else what is missing and how to get it.
std::string MissingTools() {
    const std::string mono = DALBO_MONO;
    if (mono.empty() || mono.ends_with("NOTFOUND") || !fs::exists(mono))
        return "mono is not installed: run scripts/bootstrap.sh, then ./dalbo build";
    if (!fs::exists(DALBO_SAVEFILE_PEER))
        return std::string(DALBO_SAVEFILE_PEER) +
               " was not built (is mcs installed?): run scripts/bootstrap.sh, then ./dalbo build";
    return {};
}

ProcessResult RunPeer(std::vector<std::string> args) {
    args.insert(args.begin(), {DALBO_MONO, DALBO_SAVEFILE_PEER});
    return RunProcess(args);
}

// A missing dalbo-savefile shows as "cannot start" in the failing test's message.
ProcessResult RunOurs(std::vector<std::string> args) {
    args.insert(args.begin(), DALBO_SAVEFILE_TOOL);
    return RunProcess(args);
}

std::string Describe(const ProcessResult& r) {
    return "exit " + std::to_string(r.exitCode) + ", stderr: " + r.err;
}

// The hash table's key order is the writer's bucket order, so it is compared sorted by key;
// everything else keeps its order (members in declaration order, lists as stored).
ordered_json Canonical(const std::string& root, ordered_json graph) {
    if (root != "notification" || !graph.is_object()) return graph;
    std::vector<std::pair<std::string, ordered_json>> entries;
    for (auto& [key, value] : graph.items()) entries.emplace_back(key, std::move(value));
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return std::stoll(a.first) < std::stoll(b.first); });
    ordered_json sorted = ordered_json::object();
    for (auto& [key, value] : entries) sorted[key] = std::move(value);
    return sorted;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class SaveFileInterop : public ::testing::TestWithParam<Fixture> {
protected:
    void SetUp() override {
        const std::string missing = MissingTools();
        ASSERT_TRUE(missing.empty()) << missing;
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = fs::temp_directory_path() / ("dalbo-interop-" + std::to_string(getpid()) + "-" + name);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    std::string root() const { return GetParam().root; }
    std::string fixturePath() const { return std::string(DALBO_INTEROP_FIXTURES) + "/" + GetParam().file; }
    ordered_json expected() const {
        std::ifstream in(fixturePath());
        return Canonical(root(), ordered_json::parse(in));
    }
    fs::path file(const char* name) const { return dir_ / name; }

    // Checks that the dump (a program's stdout) is the fixture's graph.
    void ExpectFixtureGraph(const ProcessResult& dump) const {
        ASSERT_EQ(dump.exitCode, 0) << Describe(dump);
        ordered_json actual;
        ASSERT_NO_THROW(actual = Canonical(root(), ordered_json::parse(dump.out))) << dump.out;
        EXPECT_EQ(actual, expected()) << "differences (JSON patch from the fixture to the dump): "
                                      << ordered_json::diff(expected(), actual).dump();
    }

    fs::path dir_;
};

TEST_P(SaveFileInterop, PeerReadsBackItsOwnFile) {
    const ProcessResult write = RunPeer({"write", root(), fixturePath(), file("mono.bin")});
    ASSERT_EQ(write.exitCode, 0) << Describe(write);
    ExpectFixtureGraph(RunPeer({"dump", file("mono.bin")}));
}

TEST_P(SaveFileInterop, MonoReadsOurFile) {
    const ProcessResult write = RunOurs({"write", root(), fixturePath(), file("ours.bin")});
    ASSERT_EQ(write.exitCode, 0) << Describe(write);
    ExpectFixtureGraph(RunPeer({"dump", file("ours.bin")}));
}

TEST_P(SaveFileInterop, WeReadMonosFile) {
    const ProcessResult write = RunPeer({"write", root(), fixturePath(), file("mono.bin")});
    ASSERT_EQ(write.exitCode, 0) << Describe(write);
    ExpectFixtureGraph(RunOurs({"dump", file("mono.bin")}));
}

std::size_t CountEmptyStrings(const ordered_json& value) {
    if (value.is_string()) return value.get_ref<const std::string&>().empty() ? 1 : 0;
    std::size_t count = 0;
    if (value.is_structured())
        for (const auto& element : value) count += CountEmptyStrings(element);
    return count;
}

// The bytes may differ (bucket order, object ids), the layout should not. One known
// difference: the peer's JSON reader gives every empty string as the one String.Empty
// object, which Mono writes once and then refers to (a reference is one byte shorter than a
// string record); we write each string.
TEST_P(SaveFileInterop, FileSizesAgree) {
    const ProcessResult mono = RunPeer({"write", root(), fixturePath(), file("mono.bin")});
    ASSERT_EQ(mono.exitCode, 0) << Describe(mono);
    const ProcessResult ours = RunOurs({"write", root(), fixturePath(), file("ours.bin")});
    ASSERT_EQ(ours.exitCode, 0) << Describe(ours);
    const std::size_t emptyStrings = CountEmptyStrings(expected());
    const std::uintmax_t sharedEmptyStrings = emptyStrings > 0 ? emptyStrings - 1 : 0;
    EXPECT_EQ(fs::file_size(file("ours.bin")), fs::file_size(file("mono.bin")) + sharedEmptyStrings)
        << GetParam().file << ": our file and Mono's differ in size beyond the " << sharedEmptyStrings
        << " bytes of Mono's shared empty string";
}

// The classes are found by type name whatever library name the writer recorded.
TEST_P(SaveFileInterop, PeerAcceptsAnotherLibraryName) {
    const ProcessResult write = RunPeer({"write", root(), fixturePath(), file("mono.bin")});
    ASSERT_EQ(write.exitCode, 0) << Describe(write);
    std::string bytes = ReadBytes(file("mono.bin"));
    const std::string ours = "DalboPhone, Version=";
    const std::string other = "OtherPhone, Version=";  // same length keeps every length prefix valid
    int replaced = 0;
    for (auto at = bytes.find(ours); at != std::string::npos; at = bytes.find(ours, at + other.size())) {
        bytes.replace(at, ours.size(), other);
        ++replaced;
    }
    if (expected() != ordered_json::object()) {  // only an empty table names none of our classes
        ASSERT_GT(replaced, 0) << "the peer's file names no DalboPhone library";
    }
    WriteBytes(file("other.bin"), bytes);
    ExpectFixtureGraph(RunPeer({"dump", file("other.bin")}));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SaveFileInterop, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

class SaveFileInteropDamaged : public SaveFileInterop {};

// A Mono file cut short anywhere, even just before its end record, is refused by our reader
// with a one-line error.
TEST_P(SaveFileInteropDamaged, TruncatedMonoFileIsRefused) {
    const ProcessResult write = RunPeer({"write", root(), fixturePath(), file("mono.bin")});
    ASSERT_EQ(write.exitCode, 0) << Describe(write);
    const std::string bytes = ReadBytes(file("mono.bin"));
    for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{17}, std::size_t{40}, bytes.size() / 2,
                               bytes.size() - 2, bytes.size() - 1}) {
        SCOPED_TRACE("first " + std::to_string(length) + " of " + std::to_string(bytes.size()) + " bytes");
        WriteBytes(file("cut.bin"), bytes.substr(0, length));
        const ProcessResult dump = RunOurs({"dump", file("cut.bin")});
        EXPECT_NE(dump.exitCode, 0) << "accepted: " << dump.out;
        EXPECT_FALSE(dump.err.empty());
        EXPECT_EQ(std::count(dump.err.begin(), dump.err.end(), '\n'), 1) << dump.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SaveFileInteropDamaged,
                         ::testing::Values(Fixture{"appData.json", "appData"},
                                           Fixture{"notification.json", "notification"},
                                           Fixture{"characterData.json", "characterData"},
                                           Fixture{"categoryData.json", "categoryData"}),
                         [](const ::testing::TestParamInfo<Fixture>& info) { return std::string(info.param.root); });

}  // namespace
}  // namespace dalbo::interop
