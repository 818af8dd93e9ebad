#include "render/TextLayout.h"

#include "engine/core/Text.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Every character is 10 pixels wide.
int Measure(std::string_view text) { return static_cast<int>(engine::text::DecodeUtf8(text).size()) * 10; }

// Korean is written with spaces between words and wraps at them, as Latin does; a word is cut
// between its characters only when it does not fit on a line of its own.
TEST(TextLayout, BreaksAtNewlinesAndSpacesAndInsideOnlyAWordTooWideAlone) {
    struct Case {
        const char* name;
        std::string text;
        // With no value nothing wraps and just the newlines split the text.
        std::optional<int> maxWidth;
        std::vector<std::string> lines;
    } const cases[] = {
        {"no wrap keeps long lines", "one two three", std::nullopt, {"one two three"}},
        {"newlines always break", "a\nbb\n\nc", std::nullopt, {"a", "bb", "", "c"}},
        {"a trailing newline ends in an empty line", "a\n", std::nullopt, {"a", ""}},
        {"fits", "one two", 70, {"one two"}},
        {"at spaces, which are not drawn", "one two three", 70, {"one two", "three"}},
        {"runs of spaces", "one    two", 40, {"one", "two"}},
        {"leading spaces stay", "  ab cd", 50, {"  ab", "cd"}},
        {"trailing spaces take no room", "one two   ", 70, {"one two"}},
        {"trailing spaces before a break", "one   \ntwo", 30, {"one", "two"}},
        {"only spaces", "   ", 40, {"   "}},
        {"a word too wide alone is cut", "abcdefgh ij", 30, {"abc", "def", "gh", "ij"}},
        {"a Korean sentence at its spaces", "달보가 전화를 걸었어요", 80, {"달보가 전화를", "걸었어요"}},
        {"a Korean word is kept whole", "달보 전화를 받아요", 50, {"달보", "전화를", "받아요"}},
        {"punctuation stays with its word", "업데이트 할까요?", 60, {"업데이트", "할까요?"}},
        {"a Korean word too wide alone is cut", "업데이트할까요 네", 40, {"업데이트", "할까요", "네"}},
        {"mixed Latin and Korean", "Wi-Fi를 연결해 주세요", 70, {"Wi-Fi를", "연결해 주세요"}},
        {"newlines and wrapping", "새로운 업데이트가\n있어요. 업데이트할까요?", 60,
         {"새로운", "업데이트가", "있어요.", "업데이트할까", "요?"}},
        {"narrower than one character", "가나", 5, {"가", "나"}},
        {"empty", "", 50, {""}},
    };
    // The limit is inclusive: "one two" is 7 characters, so 70 pixels, and stays whole at a
    // maxWidth of 70, while adding " three" would make 130 and moves that word down. The case name
    // in the failure message tells which row broke.
    for (const Case& c : cases) EXPECT_EQ(BreakLines(c.text, c.maxWidth, Measure), c.lines) << c.name;
}

TEST(TextLayout, MalformedUtf8IsCutOnlyAtWholeCharacters) {
    // The literal is in two pieces because a hex escape takes in every hex digit after it, so \xFE
    // followed directly by "cd" would be read as one escape.
    const std::string text = "ab\xFF\xFE" "cd";
    std::string joined;
    for (const std::string& line : BreakLines(text, 20, Measure)) joined += line;
    // The text has no spaces or newlines that a break could drop, so the joined lines must give
    // back every byte, the malformed ones included.
    EXPECT_EQ(joined, text);
}

}  // namespace
}  // namespace engine
