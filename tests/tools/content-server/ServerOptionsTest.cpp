/*
 * Checks how the command line becomes ServerOptions, without starting a server. ParseServerOptions
 * returns the options together with an error text, and an empty text means success. Fault switches
 * pass through into per-kind rule lists, whose finer rules are tested with FaultSwitches. Tests
 * assert the empty error before they look at values, since the options mean little after a
 * failure.
 */
#include "ServerOptions.h"

#include <gtest/gtest.h>

namespace contentserver {
namespace {

// Only the required --root is given, so the other values are the defaults. The loopback host means
// other machines cannot reach the server unless --host is set.
TEST(ServerOptions, DefaultsAreLoopbackOnPort8000) {
    const ParsedServerOptions parsed = ParseServerOptions({"--root", "tree"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.root, "tree");
    EXPECT_EQ(parsed.options.host, "127.0.0.1");
    EXPECT_EQ(parsed.options.port, 8000);
    EXPECT_FALSE(parsed.options.help);
}

TEST(ServerOptions, EveryOptionAndFaultSwitchIsRead) {
    const ParsedServerOptions parsed = ParseServerOptions(
        {"--root", "t", "--host", "0.0.0.0", "--port", "0", "--delay", "5", "--delay", "/cc/*=7", "--trickle", "100",
         "--drop-after", "/files/*=9", "--status", "/files/packages/*=500", "--invalid-json", "/cc/version/*"});
    ASSERT_EQ(parsed.error, "");
    const ServerOptions& options = parsed.options;
    EXPECT_EQ(options.host, "0.0.0.0");
    // Port 0 is a valid choice that lets the system pick a free port, so it must not be treated as
    // missing.
    EXPECT_EQ(options.port, 0);
    ASSERT_EQ(options.faults.delay.size(), 2u);
    EXPECT_EQ(options.faults.delay[1].pattern, "/cc/*");
    EXPECT_EQ(options.faults.delay[1].value, 7);
    ASSERT_EQ(options.faults.trickle.size(), 1u);
    EXPECT_EQ(options.faults.trickle[0].value, 100);
    ASSERT_EQ(options.faults.dropAfter.size(), 1u);
    EXPECT_EQ(options.faults.dropAfter[0].value, 9);
    ASSERT_EQ(options.faults.status.size(), 1u);
    EXPECT_EQ(options.faults.status[0].value, 500);
    ASSERT_EQ(options.faults.invalidJson.size(), 1u);
    EXPECT_EQ(options.faults.invalidJson[0].pattern, "/cc/version/*");
}

// The messages quote the faulty word and, for bad values, say what was expected. The text after
// "expected" for the fault switches is the reason given by the rule parser.
TEST(ServerOptions, MistakesAreNamed) {
    struct Case {
        std::vector<std::string> arguments;
        const char* errorFragment;
    };
    // 65536 is one above the highest port, so it tests the upper limit. "--port 80" alone is well
    // formed and fails only for want of --root.
    const Case cases[] = {
        {{}, "--root DIR is needed"},
        {{"--port", "80"}, "--root DIR is needed"},
        {{"--root"}, "--root needs a value"},
        {{"--root", "t", "--port", "65536"}, "bad value \"65536\" for --port (expected a whole number from 0 to 65535)"},
        {{"--root", "t", "--port", "eighty"}, "bad value \"eighty\" for --port"},
        {{"--root", "t", "--status", "500"}, "bad value \"500\" for --status (expected PATTERN=CODE"},
        {{"--root", "t", "--trickle", "fast"}, "bad value \"fast\" for --trickle (expected a whole number of bytes per second"},
        {{"--root", "t", "--verbose", "x"}, "unknown option \"--verbose\""},
        {{"--root", "t", "stray"}, "unexpected argument \"stray\""},
    };
    for (const Case& c : cases) {
        const ParsedServerOptions parsed = ParseServerOptions(c.arguments);
        EXPECT_NE(parsed.error.find(c.errorFragment), std::string::npos) << parsed.error;
    }
}

TEST(ServerOptions, HelpNeedsNothingElse) {
    EXPECT_TRUE(ParseServerOptions({"--help"}).options.help);
    // Help is recognised even though --root is missing and "x" is no port, so a user can ask for
    // it from a broken command line.
    EXPECT_TRUE(ParseServerOptions({"-h", "--port", "x"}).options.help);
    const ParsedServerOptions parsed = ParseServerOptions({"--root", "t", "--help"});
    EXPECT_TRUE(parsed.options.help);
    EXPECT_EQ(parsed.error, "");
    // The usage text is matched on one switch with its argument name, which ties the help to an
    // option the parser accepts.
    EXPECT_NE(ServerUsage().find("--invalid-json PATTERN"), std::string::npos);
}

}  // namespace
}  // namespace contentserver
