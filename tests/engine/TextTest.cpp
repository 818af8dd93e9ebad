/*
 * Runs the text helpers over tables of input and expected result: case-blind comparison and
 * search, trimming, and UTF-8 decoding. The shared theme is what happens to bytes outside ASCII,
 * which case folding and trimming must pass through untouched and which decoding must turn into
 * code points or replacement characters. The helpers are called directly, without an engine
 * fixture, and no state passes from one test to the next.
 */
#include "engine/core/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::text {
namespace {

TEST(Text, CaseBlindComparisonFoldsAsciiLettersOnly) {
    struct Case {
        std::string_view a, b;
        bool equal;
    };
    const Case cases[] = {
        {"", "", true},
        {"Granted", "gRANTED", true},
        {"ko-KR", "KO-kr", true},
        {"abc", "abcd", false},
        {"@[`{", "@[`{", true},
        {"@", "`", false},  // the bytes just before A and after Z are not letters
        {"[", "{", false},
        {"\xC3\x89", "\xC3\xA9", false},  // É and é: only ASCII folds
        {"\xC3\x89t\xC3\xA9", "\xC3\x89T\xC3\xA9", true},
    };
    for (const Case& c : cases) {
        // Each pair is compared in both orders, so a comparison that measures only its first
        // argument would fail on "abc" against "abcd".
        EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal) << "\"" << c.a << "\" vs \"" << c.b << "\"";
        EXPECT_EQ(EqualsIgnoringCase(c.b, c.a), c.equal) << "\"" << c.b << "\" vs \"" << c.a << "\"";
    }
    EXPECT_EQ(ToLower("HTTPS://Example.ORG/\xC3\x89"), "https://example.org/\xC3\x89");
    std::string upper = "az@[`{Mz\xC3\xA9";
    // ToUpper works on one char at a time, so the two bytes of é reach it separately and both have
    // to come back unchanged.
    for (char& c : upper) c = ToUpper(c);
    EXPECT_EQ(upper, "AZ@[`{MZ\xC3\xA9");
}

TEST(Text, CaseBlindPrefixSuffixAndFragment) {
    struct Case {
        std::string_view text, part;
        bool starts, ends, contains;
    };
    // An empty part matches at the start, at the end and inside of every text, even an empty one,
    // while a part longer than the text matches nowhere.
    const Case cases[] = {
        {"Photo.PNG", ".png", false, true, true},
        {"HTTP://a", "http", true, false, true},
        {"Canvas/Button", "BUTTON", false, true, true},
        {"Canvas/Button", "vas/b", false, false, true},
        {"ab", "abc", false, false, false},
        {"abc", "", true, true, true},
        {"", "", true, true, true},
        {"", "a", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::string(c.part));
        EXPECT_EQ(StartsWithIgnoringCase(c.text, c.part), c.starts);
        EXPECT_EQ(EndsWithIgnoringCase(c.text, c.part), c.ends);
        EXPECT_EQ(ContainsIgnoringCase(c.text, c.part), c.contains);
    }
}

TEST(Text, TrimRemovesAsciiBlanksAtTheEnds) {
    struct Case {
        // The third column is for TrimEnd, which leaves leading blanks: "  a b  " becomes "  a b".
        std::string_view text, trimmed, endTrimmed;
    };
    const Case cases[] = {
        {"", "", ""},
        {" \t\r\n\v\f", "", ""},
        {"  a b  ", "a b", "  a b"},
        {"\tvalue\r\n", "value", "\tvalue"},
        {"x", "x", "x"},
        {"\xC2\xA0no-break\xC2\xA0", "\xC2\xA0no-break\xC2\xA0", "\xC2\xA0no-break\xC2\xA0"},  // U+00A0 stays
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Trim(c.text), c.trimmed) << "\"" << c.text << "\"";
        EXPECT_EQ(TrimEnd(c.text), c.endTrimmed) << "\"" << c.text << "\"";
    }
}

TEST(Text, DecodesUtf8AndReadsDamageAsOneReplacementPerByte) {
    struct Case {
        std::string_view text;
        std::u32string decoded;
    };
    // Some literals are split in two because a hex escape takes in every hex digit after it:
    // "\xC3A" would be one escape, not a byte and the letter A. A damaged sequence gives up only
    // one byte at a time, so the A after a lone lead byte is still decoded.
    const Case cases[] = {
        {"", U""},
        {"abc", U"abc"},
        {"\xEB\x8B\xAC", U"\uB2EC"},                 // 달: three bytes
        {"\xC3\xA9\xF0\x9F\x8E\x88", U"\u00E9\U0001F388"},  // two and four bytes
        {"\xE2\x82", U"\uFFFD\uFFFD"},               // cut short at the end
        {"\xC3" "A", U"\uFFFDA"},                     // a lead byte without its continuation
        {"\x80\xBF", U"\uFFFD\uFFFD"},               // continuation bytes alone
        {"\xF8\xFF" "a", U"\uFFFD\uFFFDa"},           // bytes that start no sequence
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.text), c.decoded) << testing::PrintToString(std::string(c.text));
}

// The offset is both input and output: each call reads at it and moves it past the bytes read,
// here 0 to 1, then over the three-byte character to 4, then to 5, the size of the text.
TEST(Text, NextCodePointStepsOverWholeSequences) {
    const std::string_view text = "a\xEB\x8B\xAC" "b";
    std::size_t offset = 0;
    EXPECT_EQ(NextCodePoint(text, offset), U'a');
    EXPECT_EQ(offset, 1u);
    EXPECT_EQ(NextCodePoint(text, offset), U'\uB2EC');
    EXPECT_EQ(offset, 4u);
    EXPECT_EQ(NextCodePoint(text, offset), U'b');
    EXPECT_EQ(offset, text.size());
}

}  // namespace
}  // namespace engine::text
