/*
 * Feeds argument lists to ParseCommandLine and checks its verdict, its message and the options it
 * fills in. A table pairs accepted lists with null and refused ones with a piece of the expected
 * message. After the table, one full command line and one with just the folder are read to see
 * which values end up in Command.
 */
#include "CommandLine.h"

#include <gmock/gmock.h>

namespace contentkit {
namespace {

using ::testing::HasSubstr;

TEST(ContentKitCommandLine, OptionsAreReadAndWrongOnesExplained) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // nullptr: accepted
    } cases[] = {
        {{"generate", "out"}, nullptr},
        {{"generate", "out", "--seed", "42", "--calls", "5", "--songs", "0", "--voice", "melody"}, nullptr},
        {{"--help"}, nullptr},
        {{"generate", "out", "-h"}, nullptr},
        {{"generate", "--voice=melody", "out"}, nullptr},
        {{}, "no command"},
        {{"make", "out"}, "unknown command \"make\""},
        {{"generate"}, "needs OUT_DIR"},
        {{"generate", "a", "b"}, "unexpected argument \"b\""},
        {{"generate", "out", "--calls"}, "--calls needs a value"},
        {{"generate", "out", "--calls", "0"}, "bad value \"0\" for --calls (expected a whole number from 1 to 200)"},
        {{"generate", "out", "--calls", "201"}, "from 1 to 200"},
        {{"generate", "out", "--songs", "-1"}, "bad value \"-1\" for --songs (expected a whole number from 0 to 50)"},
        {{"generate", "out", "--seed", "12x"}, "bad value \"12x\" for --seed (expected a whole number from 0)"},
        {{"generate", "out", "--voice", "loud"}, "bad value \"loud\" for --voice (expected speech or melody)"},
        {{"generate", "out", "--colour", "red"}, "unknown option \"--colour\""},
    };
    // Command and error are made anew for each case, so nothing left by one list can make the next
    // one pass.
    for (const Case& c : cases) {
        Command command;
        std::string error;
        const bool parsed = ParseCommandLine(c.args, command, error);
        if (!c.error) {
            EXPECT_TRUE(parsed) << error;
        } else {
            EXPECT_FALSE(parsed);
            // Compared as a substring, so a case may quote just the telling part of a message, as
            // the one for 201 calls does.
            EXPECT_THAT(error, HasSubstr(c.error));
        }
    }

    // The values differ from the defaults where it matters: a parser that accepted an option but
    // dropped its value would fail here.
    Command command;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"generate", "out", "--seed", "42", "--calls", "5", "--songs", "0", "--voice", "speech"},
                                 command, error));
    EXPECT_EQ(command.outDir, "out");
    EXPECT_EQ(command.options.seed, 42u);
    EXPECT_EQ(command.options.calls, 5);
    EXPECT_EQ(command.options.songs, 0);
    EXPECT_EQ(command.options.voice, VoiceSource::Speech);
    // Without options, the counts must equal the shared constants, and the voice is left to Auto.
    Command defaults;
    ASSERT_TRUE(ParseCommandLine({"generate", "out"}, defaults, error));
    EXPECT_EQ(defaults.options.calls, kDefaultCalls);
    EXPECT_EQ(defaults.options.songs, kDefaultSongs);
    EXPECT_EQ(defaults.options.voice, VoiceSource::Auto);
}

}  // namespace
}  // namespace contentkit
