/*
 * Runs engine::CommandLine and its value readers on short argument lists and compares the outcome
 * with exact texts and values. The parser tests go through ParseWithEveryKind, which declares a
 * mixed set of options on a parser called "pack", parses the arguments and returns a Parsed with
 * the stored values and the text that Parse gave back. An empty text means success, so the tests
 * that look at stored values assert that first. The last two tests leave the parser out and call
 * HelpAsked, WholeNumber and Choice directly.
 */
#include "engine/core/CommandLine.h"

#include <gtest/gtest.h>

namespace {

// One program's worth of options of every kind, and what they took.
struct Parsed {
    bool quiet = false;
    // Starts at -1, which the reader bound below would refuse (its minimum is 1), so an untouched
    // field can be told from a parsed one.
    long frames = -1;
    std::optional<std::string> name;
    std::vector<std::string> tags;
    std::pair<std::string, std::string> pair;
    int angle = -1;
    std::string manifest;
    std::string in, out;
    // Overwritten with the result of Parse. It starts non-empty because the empty string stands
    // for success.
    std::string mistake = "not parsed";
};

// The handlers write into the local struct by reference while Parse runs, so parser and struct
// must live together; both stay inside this function and the result is returned by value.
Parsed ParseWithEveryKind(const std::vector<std::string>& arguments) {
    Parsed parsed;
    engine::CommandLine line("pack");
    line.Flag("--quiet", parsed.quiet).Alias("-q");
    line.Value("--frames", engine::WholeNumber(parsed.frames, 1));
    line.Value("--name", parsed.name);
    // A handler returns an empty string to accept a value, or a description of what it wanted. For
    // --tag "" it returns "a word", which the parser wraps as: bad value "" for --tag (expected a
    // word).
    line.Value("--tag", [&](const std::string& tag) {
        if (tag.empty()) return std::string("a word");
        parsed.tags.push_back(tag);
        return std::string();
    });
    line.Values("--pair", {"KEY", "VALUE"}, [&](const std::vector<std::string>& values) {
        parsed.pair = {values[0], values[1]};
        return std::string();
    });
    line.OptionalValue("--angle", "0", engine::WholeNumber(parsed.angle, 0, 270));
    // Once turns a repetition into a mistake; --frames, declared without it, takes the later
    // value.
    line.Value("--manifest", parsed.manifest).Once();
    // Positionals fill in the order they are declared: a lone "a" goes to IN, and the mistake then
    // names OUT.
    line.Positional("IN", parsed.in);
    line.Positional("OUT", parsed.out);
    parsed.mistake = line.Parse(arguments);
    return parsed;
}

TEST(CommandLine, MistakesAreToldApart) {
    struct Case {
        std::vector<std::string> arguments;
        std::string mistake;
    };
    // Rows about options begin with "a" and "b" to fill IN and OUT, so that a missing positional
    // is not a second mistake in the same row.
    const Case cases[] = {
        {{"a", "b", "--fly"}, "unknown option \"--fly\""},
        {{"a", "b", "--fly=high"}, "unknown option \"--fly\""},
        {{"a", "b", "-x"}, "unknown option \"-x\""},
        {{"a", "b", "--frames"}, "--frames needs a value"},
        {{"a", "b", "--frames", "--quiet"}, "--frames needs a value"},
        {{"a", "b", "--frames", "0"}, "bad value \"0\" for --frames (expected a positive whole number)"},
        {{"a", "b", "--frames", "3x"}, "bad value \"3x\" for --frames (expected a positive whole number)"},
        {{"a", "b", "--frames", "99999999999999999999"},
         "bad value \"99999999999999999999\" for --frames (expected a positive whole number)"},
        {{"a", "b", "--frames="}, "bad value \"\" for --frames (expected a positive whole number)"},
        {{"a", "b", "--tag", ""}, "bad value \"\" for --tag (expected a word)"},
        {{"a", "b", "--angle=300"}, "bad value \"300\" for --angle (expected a whole number from 0 to 270)"},
        {{"a", "b", "--quiet=yes"}, "--quiet takes no value"},
        {{"a", "b", "--pair", "k"}, "--pair needs KEY VALUE (each its own argument)"},
        {{"a", "b", "--pair", "k", "--quiet"}, "--pair needs KEY VALUE (each its own argument)"},
        {{"a", "b", "--pair=k", "v"}, "--pair needs KEY VALUE (each its own argument)"},
        {{"a", "b", "--manifest", "m", "--manifest", "n"}, "--manifest given more than once"},
        {{"a", "b", "c"}, "unexpected argument \"c\""},
        {{"a"}, "pack needs OUT"},
        {{}, "pack needs IN"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseWithEveryKind(c.arguments).mistake, c.mistake) << c.mistake;
}

TEST(CommandLine, TakesEveryKindInAnyOrder) {
    // Here -v is accepted as the VALUE of --pair although it begins with a dash, while the table
    // above expects --quiet in that place to be refused.
    const Parsed parsed = ParseWithEveryKind({"--tag", "x", "in", "-q", "--frames=12", "--pair", "k", "-v", "--tag=y",
                                              "--name", "-", "--angle", "out", "--manifest", "m"});
    ASSERT_EQ(parsed.mistake, "");
    EXPECT_TRUE(parsed.quiet);
    EXPECT_EQ(parsed.frames, 12);
    EXPECT_EQ(parsed.name, "-");  // a lone "-" (standard input, say) is a value like any other
    EXPECT_EQ(parsed.tags, (std::vector<std::string>{"x", "y"}));  // a repeatable option collects
    EXPECT_EQ(parsed.pair, (std::pair<std::string, std::string>{"k", "-v"}));
    EXPECT_EQ(parsed.angle, 0);  // without "=", the implicit value; "out" stays positional
    EXPECT_EQ(parsed.in, "in");
    EXPECT_EQ(parsed.out, "out");
    EXPECT_EQ(parsed.manifest, "m");
}

TEST(CommandLine, LaterValuesReplaceEarlierOnesAndDoubleDashEndsTheOptions) {
    // The name is split at its first "=", so "--name=a=b" stores "a=b".
    const Parsed parsed = ParseWithEveryKind({"--frames", "1", "--frames", "2", "--name=a=b", "--", "--quiet", "-q"});
    ASSERT_EQ(parsed.mistake, "");
    EXPECT_EQ(parsed.frames, 2);
    EXPECT_EQ(parsed.name, "a=b");
    EXPECT_FALSE(parsed.quiet);
    EXPECT_EQ(parsed.in, "--quiet");
    EXPECT_EQ(parsed.out, "-q");
}

TEST(CommandLine, HelpIsFoundAnywhereBeforeDoubleDash) {
    EXPECT_TRUE(engine::HelpAsked({"--help"}));
    EXPECT_TRUE(engine::HelpAsked({"--fly", "x", "-h"}));
    EXPECT_FALSE(engine::HelpAsked({"--", "--help"}));
    EXPECT_FALSE(engine::HelpAsked({"--helpful"}));
}

TEST(CommandLine, WholeNumbersKeepToTheirTypeAndRange) {
    unsigned char small = 7;
    // 256 is one more than an 8-bit unsigned char can hold. The text names just the lower bound
    // because no upper one was given, and the check on small shows that a refused value stores
    // nothing.
    EXPECT_EQ(engine::WholeNumber(small)("256"), "a whole number from 0");
    EXPECT_EQ(engine::WholeNumber(small, 0, 9)("10"), "a whole number from 0 to 9");
    EXPECT_EQ(small, 7);
    std::optional<long> maybe;
    EXPECT_EQ(engine::WholeNumber(maybe, 0)("-1"), "a whole number from 0");
    // A leading plus is refused even though the number itself would be in range.
    EXPECT_EQ(engine::WholeNumber(maybe, 0)("+1"), "a whole number from 0");
    EXPECT_FALSE(maybe);
    EXPECT_EQ(engine::WholeNumber(maybe, 0)("0"), "");
    EXPECT_EQ(maybe, 0);
    unsigned long long huge = 0;
    EXPECT_EQ(engine::WholeNumber(huge)("18446744073709551615"), "");
    EXPECT_EQ(huge, 18446744073709551615ull);

    enum class Voice { Auto, Speech, Melody } voice = Voice::Auto;
    const auto take = engine::Choice(voice, {{"speech", Voice::Speech}, {"melody", Voice::Melody}, {"auto", Voice::Auto}});
    // The refusal lists the words in the order of the table, with "or" before the last one.
    EXPECT_EQ(take("loud"), "speech, melody or auto");
    EXPECT_EQ(take("melody"), "");
    EXPECT_EQ(voice, Voice::Melody);
}

}  // namespace
