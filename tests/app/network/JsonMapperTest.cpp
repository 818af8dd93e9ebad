/*
 * Pins down how JsonMapper::ToObject turns the text of a server answer into the VxNetwork models.
 * Good values fill their fields; missing, null and wrongly typed ones leave the default, and only
 * the wrong types are logged as warnings; text that is not a JSON object throws JsonFormatError.
 * Many tests compare whole models with ==, so a change in a neighbouring field fails them too. A
 * LogCapture has to exist before the parse whose warnings it is to hold.
 */
#include "network/models/JsonMapper.h"

#include "engine/core/Log.h"
#include "network/models/AgreementInfo.h"
#include "network/models/ContentsInfo.h"
#include "network/models/VersionInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

using VxNetwork::AgreementInfo;
using VxNetwork::AgreementInfoResult;
using VxNetwork::Category;
using VxNetwork::Content;
using VxNetwork::ContentsInfo;
using VxNetwork::ContentsInfoResult;
using VxNetwork::Event;
using VxNetwork::JSON_RESULT;
using VxNetwork::JsonFormatError;
using VxNetwork::JsonMapper;
using VxNetwork::Notice;
using VxNetwork::Resource;
using VxNetwork::VersionInfo;
using VxNetwork::VersionInfoResult;

// 9007199254740993, the smallest positive integer a double cannot hold. Read through a double it
// would become 9007199254740992, so it shows that 64-bit fields are read as integers.
constexpr std::int64_t kAbove2To53 = (std::int64_t{1} << 53) + 1;

TEST(JsonMapperTest, VersionAnswerWithEveryKey) {
    // Several numbers sit on the limits of their fields: the second event has the lowest 32-bit id
    // and the lowest 64-bit date, and the resource has the highest 64-bit date. The Korean text
    // checks that UTF-8 passes through unchanged, in an address as well.
    const std::string text = R"({
      "status": 1,
      "result": {
        "lastVer": "2.10.3",
        "url": "market://details?id=kr.example.dalbo",
        "description": "업데이트 안내",
        "force": "Y",
        "notice": {"title": "공지", "message": "달보가 새 친구를 데려왔어요"},
        "events": [
          {"id": 7, "title": "이벤트", "type": "category", "value": "동물", "modified_date": 9007199254740993,
           "image": "http://example.com/이벤트.png"},
          {"id": -2147483648, "title": "", "type": "keypad", "value": "piano", "modified_date": -9223372036854775808,
           "image": ""}
        ],
        "terms": "http://example.com/terms",
        "privacy": "http://example.com/privacy",
        "bbs": "http://example.com/bbs",
        "faq": "http://example.com/faq",
        "resource": {"file": "http://example.com/res.zip", "version": "17", "modified_data": 9223372036854775807},
        "dcode": "D-0042"
      }
    })";

    VersionInfoResult expected;
    expected.lastVer = "2.10.3";
    expected.url = "market://details?id=kr.example.dalbo";
    expected.description = "업데이트 안내";
    expected.force = "Y";
    expected.notice = Notice{"공지", "달보가 새 친구를 데려왔어요"};
    // Brace lists follow the order of the struct's members and not the key names, so reordering
    // Event's members would shift these values without a word from the compiler where the types
    // agree.
    expected.events = {{7, "이벤트", "category", "동물", kAbove2To53, "http://example.com/이벤트.png"},
                       {INT32_MIN, "", "keypad", "piano", INT64_MIN, ""}};
    expected.terms = "http://example.com/terms";
    expected.privacy = "http://example.com/privacy";
    expected.bbs = "http://example.com/bbs";
    expected.faq = "http://example.com/faq";
    expected.resource = Resource{"http://example.com/res.zip", "17", INT64_MAX};
    expected.dcode = "D-0042";

    const VersionInfo info = JsonMapper::ToObject<VersionInfo>(text);
    // Status 1 stands for FAIL, yet the result is still read in full: the mapper does not make one
    // depend on the other.
    EXPECT_EQ(info.status, JSON_RESULT::FAIL);
    // Dereferencing an empty optional is undefined, so the test has to stop here if there is no
    // result.
    ASSERT_TRUE(info.result.has_value());
    EXPECT_EQ(*info.result, expected);
}

TEST(JsonMapperTest, AgreementAnswerWithEveryKey) {
    // The body's \\n arrives as backslash + n: the reader keeps it, the screens turn it into a break.
    const auto info = JsonMapper::ToObject<AgreementInfo>(
        R"({"status": 0, "result": {"type": "terms", "body": "제1조 (목적)\\n이 약관은\t달보 서비스의 이용 조건을 정합니다."}})");
    EXPECT_EQ(info.status, JSON_RESULT::OK);
    ASSERT_TRUE(info.result.has_value());
    // The raw literal above hands its backslashes to the parser, where \\n means a backslash and
    // an n, and \t means a tab. This ordinary literal spells the same characters through C++
    // escapes.
    EXPECT_EQ(*info.result, (AgreementInfoResult{"terms", "제1조 (목적)\\n이 약관은\t달보 서비스의 이용 조건을 정합니다."}));
}

TEST(JsonMapperTest, ContentsAnswerWithEveryKey) {
    // fileVersion is a 64-bit field and size a 32-bit one, so the first entry uses a number beyond
    // a double's precision for one and 2147483647 for the other. The negative numbers in the
    // second entry are taken as they are; the mapper checks types and ranges, not meaning.
    const std::string text = R"({
      "status": 0,
      "result": {
        "contents": [
          {"id": "ab_12", "name": "달보와 공룡", "type": "CALL", "test": "N", "colorImage": "http://example.com/c.png",
           "grayImage": "http://example.com/g.png", "file": "http://example.com/ab_12.zip",
           "fileVersion": 9007199254740993, "size": 2147483647},
          {"id": "song_07", "name": "반짝반짝 작은 별", "type": "SONG", "test": "Y", "colorImage": "", "grayImage": "",
           "file": "http://example.com/song_07.zip", "fileVersion": -3, "size": -1}
        ],
        "category": [
          {"id": "animals", "name": "동물 친구들", "type": "CALL", "test": "N", "colorImage": "http://example.com/a.png",
           "downImage": "http://example.com/d.png", "contents": ["ab_12", "ab_13"]},
          {"id": "songs", "name": "노래", "type": "노래", "test": "", "colorImage": "", "downImage": "", "contents": []}
        ]
      }
    })";

    ContentsInfoResult expected;
    expected.contents = {{"ab_12", "달보와 공룡", "CALL", "N", "http://example.com/c.png", "http://example.com/g.png",
                          "http://example.com/ab_12.zip", kAbove2To53, INT32_MAX},
                         {"song_07", "반짝반짝 작은 별", "SONG", "Y", "", "", "http://example.com/song_07.zip", -3, -1}};
    // Any category type is accepted here; the catalogue decides what it can use.
    expected.category = {{"animals", "동물 친구들", "CALL", "N", "http://example.com/a.png", "http://example.com/d.png",
                          {"ab_12", "ab_13"}},
                         {"songs", "노래", "노래", "", "", "", {}}};

    const auto info = JsonMapper::ToObject<ContentsInfo>(text);
    EXPECT_EQ(info.status, JSON_RESULT::OK);
    ASSERT_TRUE(info.result.has_value());
    EXPECT_EQ(*info.result, expected);
}

TEST(JsonMapperTest, EachModelReadsOnItsOwn) {
    // The nested models can be the root of a text as well. Where keys are left out, the expected
    // values spell the defaults: "" for text and 0 for numbers, as with the title, date and image
    // of the Event below.
    EXPECT_EQ(JsonMapper::ToObject<Notice>(R"({"title":"공지","message":"안녕"})"), (Notice{"공지", "안녕"}));
    EXPECT_EQ(JsonMapper::ToObject<Event>(R"({"id":3,"type":"url","value":"http://a"})"),
              (Event{3, "", "url", "http://a", 0, ""}));
    EXPECT_EQ(JsonMapper::ToObject<Resource>(R"({"file":"http://r","version":"2"})"), (Resource{"http://r", "2", 0}));
    EXPECT_EQ(JsonMapper::ToObject<Category>(R"({"id":"c","contents":["x"]})"),
              (Category{"c", "", "", "", "", "", {"x"}}));
    EXPECT_EQ(JsonMapper::ToObject<Content>(R"({"id":"x","fileVersion":4})").fileVersion, 4);
    // at(0) throws on an empty list, so a lost element fails the test instead of reading past the
    // end.
    EXPECT_EQ(JsonMapper::ToObject<ContentsInfoResult>(R"({"contents":[{"id":"x"}]})").contents.at(0).id, "x");
    EXPECT_EQ(JsonMapper::ToObject<AgreementInfoResult>(R"({"body":"본문"})").body, "본문");
    EXPECT_EQ(JsonMapper::ToObject<VersionInfoResult>(R"({"lastVer":"1.0.0"})").lastVer, "1.0.0");
}

TEST(JsonMapperTest, KeysOutsideTheModelAreIgnoredAndCaseMatters) {
    engine::LogCapture log;
    // The near miss "Result" stands before the real key and "LastVer" after it, so matching
    // without regard to case would show whether the first or the last match won.
    const auto info = JsonMapper::ToObject<VersionInfo>(R"({
      "status": 0, "extra": {"deep": [1, {"x": null}]}, "Result": {"lastVer": "9.9.9"},
      "result": {"lastVer": "1.2.3", "LastVer": "9.9.9", "FORCE": "y", "newKey": [true, false],
                 "resource": {"version": "3", "modified_date": 5}}
    })");
    ASSERT_TRUE(info.result.has_value());
    EXPECT_EQ(info.result->lastVer, "1.2.3");
    EXPECT_EQ(info.result->force, "");
    ASSERT_TRUE(info.result->resource.has_value());
    // The resource's date key is "modified_data"; "modified_date" is not it.
    EXPECT_EQ(*info.result->resource, (Resource{"", "3", 0}));
    // Unknown keys are skipped silently, so a server can add keys without filling the log with
    // warnings.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(JsonMapperTest, MissingKeysAndNullsLeaveFieldsEmpty) {
    engine::LogCapture log;
    // Absent and null mean the same, and neither is logged.
    EXPECT_EQ(JsonMapper::ToObject<VersionInfo>("{}"), VersionInfo{});
    EXPECT_EQ(JsonMapper::ToObject<ContentsInfo>(R"({"status": null, "result": null})"), ContentsInfo{});

    const auto version = JsonMapper::ToObject<VersionInfo>(R"({"result": {"notice": null, "lastVer": null}})");
    // A result object whose keys are all null still counts as present and holds defaults, unlike
    // "result": null above, which leaves the optional empty.
    ASSERT_TRUE(version.result.has_value());
    EXPECT_EQ(*version.result, VersionInfoResult{});
    const auto contents = JsonMapper::ToObject<ContentsInfo>(R"({"result": {"contents": [{}]}})");
    ASSERT_TRUE(contents.result.has_value());
    // An empty object in a list still makes an element, with every field at its default.
    ASSERT_EQ(contents.result->contents.size(), 1u);
    EXPECT_EQ(contents.result->contents[0], Content{});
    EXPECT_TRUE(contents.result->category.empty());
    EXPECT_TRUE(log.Lines().empty());
}

// A value of the wrong type leaves its field empty, names its key path in a warning and does
// not disturb the fields around it.
TEST(JsonMapperTest, WrongTypesLeaveTheFieldEmptyAndAreLogged) {
    struct Case {
        const char* result;  // the "result" object of a contents or a version answer
        const char* path;
        // Receives both models, though each row looks at only the one its keys belong to.
        std::function<void(const VersionInfo&, const ContentsInfo&)> check;
    };
    // Numbers out of range are treated as wrong types and not clamped: 2147483648 is one above the
    // 32-bit maximum, -2147483649 one below the minimum, and 9223372036854775808 one above the
    // 64-bit maximum. Each leaves 0. Most rows also carry a good neighbour such as "url".
    const Case cases[] = {
        {R"({"lastVer": 5, "url": "u"})", "result.lastVer",
         [](const VersionInfo& v, const ContentsInfo&) {
             EXPECT_EQ(v.result->lastVer, "");
             EXPECT_EQ(v.result->url, "u");
         }},
        {R"({"force": true, "url": "u"})", "result.force",
         [](const VersionInfo& v, const ContentsInfo&) { EXPECT_EQ(v.result->force, ""); }},
        {R"({"notice": "공지", "url": "u"})", "result.notice",
         [](const VersionInfo& v, const ContentsInfo&) { EXPECT_FALSE(v.result->notice.has_value()); }},
        {R"({"events": {"id": 1}, "url": "u"})", "result.events",
         [](const VersionInfo& v, const ContentsInfo&) { EXPECT_TRUE(v.result->events.empty()); }},
        {R"({"events": [{"id": 1}, "x", null, {"id": 2}], "url": "u"})", "result.events[1]",
         [](const VersionInfo& v, const ContentsInfo&) {
             // Of the four elements, the string and the null are dropped and the objects move
             // together, so input index 3 becomes events[1]. The warning still counts by input
             // position, which is why it names events[1] for "x".
             ASSERT_EQ(v.result->events.size(), 2u);
             EXPECT_EQ(v.result->events[0].id, 1);
             EXPECT_EQ(v.result->events[1].id, 2);
         }},
        {R"({"events": [{"id": "7", "title": "t"}], "url": "u"})", "result.events[0].id",
         [](const VersionInfo& v, const ContentsInfo&) {
             // A number in quotes is not converted. The element stays in the list with the default
             // id, since one bad field does not cost the whole element.
             EXPECT_EQ(v.result->events.at(0).id, 0);
             EXPECT_EQ(v.result->events.at(0).title, "t");
         }},
        {R"({"events": [{"id": 2147483648}], "url": "u"})", "result.events[0].id",
         [](const VersionInfo& v, const ContentsInfo&) { EXPECT_EQ(v.result->events.at(0).id, 0); }},
        {R"({"events": [{"id": -2147483649}], "url": "u"})", "result.events[0].id",
         [](const VersionInfo& v, const ContentsInfo&) { EXPECT_EQ(v.result->events.at(0).id, 0); }},
        {R"({"resource": {"modified_data": 9223372036854775808, "version": "3"}})", "result.resource.modified_data",
         [](const VersionInfo& v, const ContentsInfo&) { EXPECT_EQ(*v.result->resource, (Resource{"", "3", 0})); }},
        {R"({"contents": [{"id": "a", "fileVersion": 1.5}]})", "result.contents[0].fileVersion",
         [](const VersionInfo&, const ContentsInfo& c) {
             // 1.5 is refused outright and not cut down to 1.
             EXPECT_EQ(c.result->contents.at(0).fileVersion, 0);
             EXPECT_EQ(c.result->contents.at(0).id, "a");
         }},
        {R"({"contents": [{"id": "a", "fileVersion": "4"}]})", "result.contents[0].fileVersion",
         [](const VersionInfo&, const ContentsInfo& c) { EXPECT_EQ(c.result->contents.at(0).fileVersion, 0); }},
        {R"({"category": [{"id": "c", "contents": ["a", 3, "b"]}]})", "result.category[0].contents[1]",
         [](const VersionInfo&, const ContentsInfo& c) {
             // The 3 is left out and not turned into "3" or "", so the list ends up shorter than
             // the input.
             EXPECT_EQ(c.result->category.at(0).contents, (std::vector<std::string>{"a", "b"}));
         }},
        {R"({"category": "animals", "contents": [{"id": "a"}]})", "result.category",
         [](const VersionInfo&, const ContentsInfo& c) {
             // A string where a list belongs leaves the list empty, and the sibling list is still
             // read.
             EXPECT_TRUE(c.result->category.empty());
             EXPECT_EQ(c.result->contents.size(), 1u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // One capture per row, so a warning from an earlier row cannot satisfy this one.
        engine::LogCapture log;
        const std::string text = std::string(R"({"status": 0, "result": )") + c.result + "}";
        // The same text is read as both kinds of answer. Keys of the other kind are unknown to a
        // model and ignored, which lets one table serve both.
        const auto version = JsonMapper::ToObject<VersionInfo>(text);
        const auto contents = JsonMapper::ToObject<ContentsInfo>(text);
        // Holds for each row because the outer "result" is always an object; only values inside it
        // are wrong. The checks rely on this when they dereference result.
        ASSERT_TRUE(version.result.has_value());
        ASSERT_TRUE(contents.result.has_value());
        c.check(version, contents);
        // The quotes belong to the search text, so the warning must name exactly this path:
        // "result.events" would not be satisfied by a warning for "result.events[1]".
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, std::string("\"") + c.path + "\"")) << c.path;
    }
}

TEST(JsonMapperTest, WrongTypesInTheEnvelope) {
    engine::LogCapture log;
    const auto info = JsonMapper::ToObject<AgreementInfo>(R"({"status": "1", "result": ["body"]})");
    // Equality with a default object shows that the string "1" was not converted to a status and
    // that the array did not produce a present but empty result.
    EXPECT_EQ(info, AgreementInfo{});
    // Both fields are reported from one parse, so the first wrong type does not end the reading.
    // At the top level the path is the bare key.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"status\""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"result\""));
}

// Nothing inside a text can throw anything but JsonFormatError; its message is the parser's.
TEST(JsonMapperTest, TextsThatAreNotJsonObjects) {
    // text is a std::string and not a pointer, so that the last row can hold a NUL in the middle.
    struct Case {
        std::string text;
        const char* fragment;  // part of the message
    };
    // Valid JSON is not enough: an array, a string or null at the root is refused too, and the
    // message names the kind found. The last row gives its length, 14, because the NUL is the 13th
    // character and a plain literal would lose it and the closing brace.
    const Case cases[] = {
        {"", "syntax error"},
        {"   ", "syntax error"},
        {"<html>502 Bad Gateway</html>", "syntax error"},
        {R"({"status": 0, "result": {"lastVer": "1.0)", "syntax error"},
        {R"({"status": 0,})", "syntax error"},
        {R"({"status": 0} trailing)", "syntax error"},
        {"[1, 2]", "array, not an object"},
        {"\"텍스트\"", "string, not an object"},
        {"null", "null, not an object"},
        // Invalid UTF-8: a stray continuation byte, a truncated sequence, an overlong "/", a
        // UTF-16 surrogate written in UTF-8, a lone escaped surrogate, and a bad byte in a key.
        {"{\"result\": {\"lastVer\": \"\x80\"}}", "UTF-8"},
        {"{\"result\": {\"lastVer\": \"\xED\x95\"}}", "UTF-8"},
        {"{\"result\": {\"lastVer\": \"\xC0\xAF\"}}", "UTF-8"},
        {"{\"result\": {\"lastVer\": \"\xED\xA0\x80\"}}", "UTF-8"},
        {R"({"result": {"lastVer": "\ud800"}})", "surrogate"},
        {"{\"\xFF\": 1}", "UTF-8"},
        {std::string("{\"status\": 0\0}", 14), "syntax error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)JsonMapper::ToObject<VersionInfo>(c.text);
            // Reached only when the parse returned normally. The handler below takes
            // JsonFormatError alone, so an exception of another type leaves the test body and
            // fails the test.
            ADD_FAILURE() << "no error";
        } catch (const JsonFormatError& error) {
            // Looks for a fragment, so the rest of the parser's wording can change without
            // breaking the test.
            EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << error.what();
        }
    }
}

// Nesting of any depth under an ignored key is read without exhausting the stack.
TEST(JsonMapperTest, DeepNestingUnderAnIgnoredKey) {
    // A reader that called itself once per level would need 20 MB at only 100 bytes a level, more
    // than the 8 MB a main thread commonly gets.
    constexpr int kDepth = 200000;
    // The brackets are balanced, so the text is valid JSON. The wanted key comes after the nested
    // part, which proves that reading resumes at the right place once the ignored value is
    // skipped.
    const std::string text =
        R"({"extra": )" + std::string(kDepth, '[') + std::string(kDepth, ']') + R"(, "result": {"lastVer": "1.2.3"}})";
    const auto info = JsonMapper::ToObject<VersionInfo>(text);
    ASSERT_TRUE(info.result.has_value());
    EXPECT_EQ(info.result->lastVer, "1.2.3");
}

}  // namespace
