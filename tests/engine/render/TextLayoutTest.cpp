#include "render/TextLayout.h"

#include "engine/core/Text.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Every character is 10 pixels wide.
int Measure(std::string_view text) { return static_cast<int>(engine::text::DecodeUtf8(text).size()) * 10; }

TEST(TextLayout, BreaksAtNewlinesSpacesAndBetweenHangulSyllables) {
    struct Case {
        const char* name;
        std::string text;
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
        {"a word too wide alone is cut", "abcdefgh ij", 30, {"abc", "def", "gh", "ij"}},
        {"between syllables", "업데이트할까요", 40, {"업데이트", "할까요"}},
        {"not before punctuation", "할까요?", 30, {"할까", "요?"}},
        {"words and syllables", "달보 전화를 받아요", 50, {"달보 전화", "를 받아요"}},
        {"Latin stays whole next to Hangul", "Wi-Fi를 연결", 60, {"Wi-Fi를", "연결"}},
        {"newlines and wrapping", "새로운 업데이트\n업데이트할까요?", 50, {"새로운 업", "데이트", "업데이트할", "까요?"}},
        {"narrower than one character", "가나", 5, {"가", "나"}},
        {"empty", "", 50, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(BreakLines(c.text, c.maxWidth, Measure), c.lines) << c.name;
}

TEST(TextLayout, MalformedUtf8IsCutOnlyAtWholeCharacters) {
    const std::string text = "ab\xFF\xFE" "cd";
    std::string joined;
    for (const std::string& line : BreakLines(text, 20, Measure)) joined += line;
    EXPECT_EQ(joined, text);
}

}  // namespace
}  // namespace engine
