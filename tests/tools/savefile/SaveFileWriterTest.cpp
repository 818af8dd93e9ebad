// SaveFileWriter writes save files straight from the typed records; the graph encoder is the
// reference (Mono reads and writes its bytes, tests/interop). Both must give the same bytes.
#include "GraphJson.h"

#include "engine/nrbf/Document.h"
#include "engine/nrbf/Encoder.h"
#include "persist/SaveFileSchema.h"
#include "persist/SaveFileWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The records the application would read from `bytes`, written both ways. Returns the number
// of slices the stream came in.
template <class T>
std::size_t ExpectSameBytes(const std::string& bytes, const std::string& what) {
    engine::nrbf::Document document(bytes);
    const T records = SaveFileSchema::FromDocument<T>(document);
    const std::string reference = engine::nrbf::Encode(SaveFileSchema::ToGraph(records));
    std::string streamed;
    std::size_t slices = 0;
    SaveFileWriter::Write(records, [&](std::string_view slice) {
        streamed += slice;
        ++slices;
    });
    EXPECT_EQ(streamed.size(), reference.size()) << what;
    std::size_t first = 0;
    while (first < streamed.size() && first < reference.size() && streamed[first] == reference[first]) ++first;
    EXPECT_EQ(first, streamed.size()) << what << ": first difference at byte " << first;
    return slices;
}

std::string ReadFixture(const char* name) {
    const char* source = std::getenv("DALBO_SOURCE_DIR");
    EXPECT_NE(source, nullptr) << "DALBO_SOURCE_DIR is not set; run the tests through ctest (./dalbo test)";
    std::ifstream in(std::string(source ? source : ".") + "/tests/interop/fixtures/" + name);
    EXPECT_TRUE(in) << "cannot open the fixture " << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every root on the interop fixtures (empty lists and tables, null members and entries, absent
// nested records, long lists), read into records as the application reads a file.
TEST(SaveFileWriter, WritesTheGraphEncodersBytesForEveryFixture) {
    struct Case {
        const char* fixture;
        const char* root;
        std::size_t (*check)(const std::string& bytes, const std::string& what);
    };
    const Case cases[] = {
        {"appData.json", "appData", &ExpectSameBytes<VxNetwork::VersionInfoResult>},
        {"appData-empty.json", "appData", &ExpectSameBytes<VxNetwork::VersionInfoResult>},
        {"appData-null-lists.json", "appData", &ExpectSameBytes<VxNetwork::VersionInfoResult>},
        {"notification.json", "notification", &ExpectSameBytes<VxLocalNotification::NotificationTable>},
        {"notification-empty.json", "notification", &ExpectSameBytes<VxLocalNotification::NotificationTable>},
        {"characterData.json", "characterData", &ExpectSameBytes<std::vector<VxNetwork::CharacterData>>},
        {"characterData-empty.json", "characterData", &ExpectSameBytes<std::vector<VxNetwork::CharacterData>>},
        {"categoryData.json", "categoryData", &ExpectSameBytes<std::vector<VxNetwork::CategoryData>>},
        {"categoryData-long.json", "categoryData", &ExpectSameBytes<std::vector<VxNetwork::CategoryData>>},
    };
    for (const Case& c : cases) {
        const std::string bytes = engine::nrbf::Encode(JsonToGraph(ReadFixture(c.fixture), SaveFileSchema::RootType(c.root)));
        c.check(bytes, c.fixture);
    }
}

// What the fixtures leave out: lengths of several 7-bit groups, lists at and past a capacity
// step, streams of many slices, a string longer than a slice.
TEST(SaveFileWriter, WritesTheGraphEncodersBytesAtTheLayoutsEdges) {
    VxNetwork::VersionInfoResult info;
    info.description = std::string(200, 'd');
    info.dcode = std::string(300'000, '7');
    for (int i = 0; i < 5; ++i) info.events.push_back({i, "t", "url", std::string(128, 'v'), i, ""});
    info.resource = VxNetwork::Resource{"f", "v", 1};

    std::vector<VxNetwork::CategoryData> categories(3);
    categories[1]._contents = {"a", "b", "c", "d"};
    categories[2]._contents = {"a", "b", "c", "d", "e"};
    categories[2]._type = VxNetwork::CategoryType::CALL;

    std::vector<VxNetwork::CharacterData> characters(5000);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        characters[i]._id = "dalbo_" + std::to_string(i);
        characters[i]._file = "http://cdn.example.com/package/" + characters[i]._id + ".zip";
        characters[i]._fileVersion = static_cast<std::int64_t>(i) << 33;
    }

    VxLocalNotification::NotificationTable table;
    for (std::int32_t id : {3, -3, 7, 1 << 30}) {
        VxLocalNotification::NotificationData& data = table[id];
        data._id = id;
        for (int day = 0; day < 4 + (id & 1); ++day) {
            data._days.push_back(static_cast<VxLocalNotification::DayOfWeek>(day));
            data.AddDayIds(id + day);
        }
        if (id > 0) data._time = VxLocalNotification::NotificationTime(true, 3, 4);
    }

    using engine::nrbf::Encode;
    EXPECT_GT(ExpectSameBytes<VxNetwork::VersionInfoResult>(Encode(SaveFileSchema::ToGraph(info)), "appData"), 1u);
    ExpectSameBytes<std::vector<VxNetwork::CategoryData>>(Encode(SaveFileSchema::ToGraph(categories)), "categoryData");
    EXPECT_GT(ExpectSameBytes<std::vector<VxNetwork::CharacterData>>(Encode(SaveFileSchema::ToGraph(characters)),
                                                                     "characterData"),
              2u);
    ExpectSameBytes<VxLocalNotification::NotificationTable>(Encode(SaveFileSchema::ToGraph(table)), "notification");
}

}  // namespace
