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

// The records the application would read from `bytes`, written both ways.
template <class T>
void ExpectSameBytes(const std::string& bytes, const std::string& what) {
    engine::nrbf::Document document(bytes);
    const T records = SaveFileSchema::FromDocument<T>(document);
    const std::string reference = engine::nrbf::Encode(SaveFileSchema::ToGraph(records));
    const std::string streamed = SaveFileWriter::Encode(records);
    ASSERT_EQ(streamed.size(), reference.size()) << what;
    std::size_t first = 0;
    while (first < streamed.size() && streamed[first] == reference[first]) ++first;
    EXPECT_EQ(first, streamed.size()) << what << ": first difference at byte " << first;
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
        void (*check)(const std::string& bytes, const std::string& what);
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

// What the fixtures leave out: lengths of 7-bit groups, lists at and past a capacity step, a
// name shared by records of two lists, categories after one without contents.
TEST(SaveFileWriter, WritesTheGraphEncodersBytesAtTheLayoutsEdges) {
    VxNetwork::VersionInfoResult info;
    info.description = std::string(200, 'd');
    info.dcode = std::string(20000, '7');
    for (int i = 0; i < 5; ++i) info.events.push_back({i, "t", "url", std::string(128, 'v'), i, ""});
    info.resource = VxNetwork::Resource{"f", "v", 1};

    std::vector<VxNetwork::CategoryData> categories(3);
    categories[1]._contents = {"a", "b", "c", "d"};
    categories[2]._contents = {"a", "b", "c", "d", "e"};
    categories[2]._type = VxNetwork::CategoryType::CALL;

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

    ExpectSameBytes<VxNetwork::VersionInfoResult>(engine::nrbf::Encode(SaveFileSchema::ToGraph(info)), "appData");
    ExpectSameBytes<std::vector<VxNetwork::CategoryData>>(engine::nrbf::Encode(SaveFileSchema::ToGraph(categories)),
                                                          "categoryData");
    ExpectSameBytes<VxLocalNotification::NotificationTable>(engine::nrbf::Encode(SaveFileSchema::ToGraph(table)),
                                                            "notification");
}

}  // namespace
