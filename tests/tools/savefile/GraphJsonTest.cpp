/*
 * Checks the conversion between the application's binary save files and editable JSON, in both
 * directions. Dump decodes bytes into a graph and prints it as JSON; WriteFile parses JSON against
 * the schema of a named root and encodes the graph again. The tests compare exact text, exact
 * bytes and JSON values over round trips, then check that unfitting JSON is refused with a message
 * saying where.
 */
#include "GraphJson.h"

#include "engine/nrbf/Decoder.h"
#include "engine/nrbf/Encoder.h"
#include "persist/SaveFileSchema.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using engine::nrbf::Decode;
using engine::nrbf::Encode;

// The text a save file dumps to, through the tool's two directions.
std::string Dump(const std::string& bytes) { return GraphToJson(Decode(bytes)); }
// JSON does not say which record types it stands for, so the root name picks the schema that
// decides them. JSON that does not fit ends in a JsonError.
std::string WriteFile(std::string_view json, const char* root) {
    return Encode(JsonToGraph(json, SaveFileSchema::RootType(root)));
}

TEST(SavefileJson, DumpsRecordsWithTheirMemberNamesInOrder) {
    const std::vector<VxNetwork::CategoryData> categories = {
        {"animals", "동물", VxNetwork::CategoryType::CALL, "", "http://example.com/a.png", "", {"dalbo_01"}, true}};
    const std::string expected = R"([
  {
    "_id": "animals",
    "_name": "동물",
    "_type": 1,
    "_test": "",
    "_colorImage": "http://example.com/a.png",
    "_downImage": "",
    "_contents": [
      "dalbo_01"
    ],
    "_needDownload": true
  }
]
)";
    EXPECT_EQ(Dump(Encode(SaveFileSchema::ToGraph(categories))), expected);
}

// What the tool writes from a dump is the same file the application writes.
TEST(SavefileJson, WritesTheSameBytesAsTheApplication) {
    VxNetwork::VersionInfoResult info;
    info.lastVer = "1.2.3";
    info.notice = VxNetwork::Notice{"제목", ""};
    // 2^53 + 1 is the first whole number a double cannot hold. If the JSON step went through
    // floating point, 9007199254740993 would come back as 9007199254740992 and the bytes would
    // differ.
    info.events.push_back({3, "t", "url", "http://example.com", (std::int64_t{1} << 53) + 1, ""});
    // INT64_MIN here and INT64_MAX in the character below cover both ends of the 64-bit range.
    info.resource = VxNetwork::Resource{"f", "v", INT64_MIN};

    VxLocalNotification::NotificationData reservation;
    reservation._id = 77;
    reservation._dayIds = {1, 2};
    reservation._days = {VxLocalNotification::DayOfWeek::Sunday, VxLocalNotification::DayOfWeek::Friday};
    reservation._time = VxLocalNotification::NotificationTime(false, 12, 0);
    // The second entry has a negative key, which must survive as the text of a JSON member name.
    VxLocalNotification::NotificationTable table{{77, reservation}, {-5, {}}};

    const std::vector<VxNetwork::CharacterData> characters = {{"c", "이름", "", "", "", "", INT64_MAX, true, false}};

    // Each root is paired with the bytes the application's own schema code gives. The empty
    // category list matters because its dump has no element to tell a type from, so the type must
    // come from the root name.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"appData", Encode(SaveFileSchema::ToGraph(info))},
        {"notification", Encode(SaveFileSchema::ToGraph(table))},
        {"characterData", Encode(SaveFileSchema::ToGraph(characters))},
        {"categoryData", Encode(SaveFileSchema::ToGraph(std::vector<VxNetwork::CategoryData>{}))},
    };
    for (const auto& [root, bytes] : files) {
        // Bytes to JSON and back must change nothing; comparing bytes also catches differences in
        // type or order that a comparison of values would miss.
        EXPECT_EQ(WriteFile(Dump(bytes), root), bytes) << root;
    }
}

// dump(write(x)) == x, nulls included wherever the format allows them.
TEST(SavefileJson, DumpOfWriteGivesTheJsonBack) {
    // Nulls stand in turn for strings, nested records, lists, list elements and hash table
    // entries, beside empty strings and empty containers, since null and empty must stay distinct.
    // The numbers include the smallest Int32, -2147483648, and both ends of Int64.
    const std::vector<std::pair<const char*, const char*>> documents = {
        {"appData", R"({"lastVer": null, "url": "u", "description": "", "force": "y", "notice": null,
                     "events": [null, {"id": -2147483648, "title": null, "type": "keypad", "value": "piano",
                                       "modified_date": 9007199254740993, "image": "i"}],
                     "terms": null, "privacy": null, "bbs": null, "faq": null,
                     "resource": {"file": null, "version": "3", "modified_data": -9223372036854775808},
                     "dcode": "달보"})"},
        {"appData", R"({"lastVer": "", "url": "", "description": "", "force": "", "notice": {"title": "", "message": null},
                     "events": null, "terms": "", "privacy": "", "bbs": "", "faq": "", "resource": null, "dcode": ""})"},
        {"notification", R"({"101": {"_id": 101, "_contentsId": "c", "_title": "노래 시간", "_message": null, "_ticker": "t",
                                     "_dayIds": null, "_days": [1, 5], "_time": null, "_createTime": 1700000000000,
                                     "_isEnable": true},
                             "100": null,
                             "-7": {"_id": -7, "_contentsId": null, "_title": null, "_message": null, "_ticker": null,
                                    "_dayIds": [7, 8], "_days": null,
                                    "_time": {"_amOrPm": false, "_hour": 12, "_minute": 59},
                                    "_createTime": 9223372036854775807, "_isEnable": false}})"},
        {"notification", "{}"},
        {"characterData", R"([null, {"_id": "a", "_name": null, "_test": null, "_colorImage": null, "_grayImage": null,
                               "_file": null, "_fileVersion": -1, "_needDownload": false,
                               "_needDownloadContent": true}, null])"},
        {"categoryData", R"([{"_id": null, "_name": "n", "_type": 7, "_test": null, "_colorImage": null,
                              "_downImage": null, "_contents": [null, "x", ""], "_needDownload": false},
                             {"_id": "", "_name": "", "_type": 0, "_test": "", "_colorImage": "", "_downImage": "",
                              "_contents": null, "_needDownload": true}])"},
        {"categoryData", "[]"},
    };
    // The order of object members does not count in this comparison, but the order of array
    // elements does. nlohmann parses these integers as 64-bit values, so a rounded number would
    // show up as a difference.
    for (const auto& [root, json] : documents) {
        // Compared as JSON values: hash-table entries come back in the order of .NET's buckets.
        EXPECT_EQ(nlohmann::json::parse(Dump(WriteFile(json, root))), nlohmann::json::parse(json)) << json;
    }
}

TEST(SavefileJson, PrintsInt64ExactlyAndHashTablesByDecimalKey) {
    // The test before this one compares parsed values and cannot see how they were printed, so
    // this one searches the text itself. A single entry keeps the bucket order of the hash table
    // out of it.
    const std::string dumped = Dump(WriteFile(
        R"({"-3": {"_id": -3, "_contentsId": "", "_title": "", "_message": "", "_ticker": "", "_dayIds": [],
                   "_days": [], "_time": null, "_createTime": 9007199254740993, "_isEnable": true}})",
        "notification"));
    EXPECT_NE(dumped.find("\"-3\": {"), std::string::npos) << dumped;
    // All sixteen digits must appear; a detour through double would print 9007199254740992, and an
    // exponent form would not match either.
    EXPECT_NE(dumped.find("\"_createTime\": 9007199254740993"), std::string::npos) << dumped;
}

TEST(SavefileJson, RejectsJsonThatDoesNotFitTheSchemaSayingWhere) {
    // Every member of a character except "_fileVersion", without the braces. The cases below close
    // it as it is to get a missing key, or append the version, good or bad, so that each text has
    // just one fault.
    const std::string character =
        R"("_id": "a", "_name": "b", "_test": "", "_colorImage": "", "_grayImage": "", "_file": "",
           "_needDownload": true, "_needDownloadContent": false)";
    struct Case {
        const char* root;
        std::string json;
        const char* message;
    };
    // In the paths "$" is the root, "[0]" an array element and ".name" a member or hash table key,
    // so "$.1._days[0]" is the first day of entry 1. The numbers lie just past a limit or would
    // pass a careless check: 9223372036854775808 is one above the largest Int64, 4294967296 would
    // wrap to key 0 in 32 bits, and 3000000000 fits an unsigned but not a signed Int32. The
    // category with only "_id" shows that a wrong type is reported before the keys missing after
    // it.
    const std::vector<Case> cases = {
        {"characterData", "[{" + character + "}]", "$[0]: key \"_fileVersion\" of VxNetwork.CharacterData is missing"},
        {"characterData", "[{" + character + R"(, "_fileVersion": 1, "extra": 2}])", "$[0]: unknown key \"extra\""},
        {"characterData", "[{" + character + R"(, "_fileVersion": 1.5}])", "$[0]._fileVersion: expected an integer (Int64)"},
        {"characterData", "[{" + character + R"(, "_fileVersion": 9223372036854775808}])", "out of range for Int64"},
        {"characterData", "[{" + character + R"(, "_fileVersion": null}])", "$[0]._fileVersion: null is not allowed for Int64"},
        {"characterData", R"({"a": 1})", "$: expected an array, found object"},
        {"characterData", "null", "$: the root cannot be null"},
        {"categoryData", R"([{"_id": 5}])", "$[0]._id: expected a string, found number"},
        {"categoryData",
         R"([{"_id": "", "_name": "", "_type": null, "_test": "", "_colorImage": "", "_downImage": "", "_contents": [],
              "_needDownload": true}])",
         "$[0]._type: null is not allowed for enum VxNetwork.CategoryType"},
        {"notification", R"({"x1": null})", "$.x1: a hash table key must be a decimal Int32"},
        {"notification", R"({"4294967296": null})", "a hash table key must be a decimal Int32"},
        {"notification",
         R"({"1": {"_id": 3000000000, "_contentsId": "", "_title": "", "_message": "", "_ticker": "", "_dayIds": [],
                   "_days": [], "_time": null, "_createTime": 0, "_isEnable": true}})",
         "$.1._id: 3000000000 is out of range for Int32"},
        {"notification",
         R"({"1": {"_id": 1, "_contentsId": "", "_title": "", "_message": "", "_ticker": "", "_dayIds": [],
                   "_days": [null], "_time": null, "_createTime": 0, "_isEnable": true}})",
         "$.1._days[0]: null is not allowed for enum System.DayOfWeek"},
        {"appData", "{\"lastVer\": ", "malformed JSON"},
    };
    for (const Case& c : cases) {
        try {
            WriteFile(c.json, c.root);
            // Reached only when WriteFile returned normally, meaning that the bad JSON was
            // accepted. An exception of another type is not caught here and fails the test through
            // GoogleTest, so malformed JSON too must arrive as a JsonError.
            ADD_FAILURE() << c.json << ": accepted";
        } catch (const JsonError& error) {
            // Only a part of the message has to match, as some cases leave out the path or the
            // parser's own details.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
