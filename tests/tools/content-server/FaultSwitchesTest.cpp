/*
 * Checks the two halves of the fault switches: AddFaultRule turns a command-line argument into a
 * rule of one kind, and FaultsFor picks the rules that apply to a request path. Rules are kept per
 * kind in the order they were added, and that order decides which one wins. The kinds are resolved
 * independently, so one request can be delayed, slowed and given an error status together.
 * Patterns are matched as wildcards against the path.
 */
#include "FaultSwitches.h"

#include <gtest/gtest.h>

namespace contentserver {
namespace {

// An argument is either VALUE, which applies to the pattern "*", or PATTERN=VALUE. Status needs
// the pattern form, and InvalidJson takes a pattern with no value, so its rule keeps the value 0.
TEST(FaultSwitches, ArgumentsBecomeRulesOrSayWhatIsWrong) {
    struct Case {
        FaultKind kind;
        const char* argument;
        bool accepted;
        const char* pattern;
        std::int64_t value;
        const char* errorFragment;
    };
    // The rows sit on the limits: a delay may be 0 but not -1 or 3600001, a trickle must be at
    // least 1, while a drop after 0 bytes is allowed. For "/a=b=12" the split leaves the pattern
    // "/a=b" and the value 12.
    const Case cases[] = {
        {FaultKind::Delay, "250", true, "*", 250, ""},
        {FaultKind::Delay, "/cc/*=0", true, "/cc/*", 0, ""},
        {FaultKind::Delay, "-1", false, "", 0, "milliseconds from 0 to 3600000"},
        {FaultKind::Delay, "3600001", false, "", 0, "milliseconds"},
        {FaultKind::Delay, "1.5", false, "", 0, "a whole number of milliseconds"},
        {FaultKind::Delay, "", false, "", 0, "a whole number of milliseconds"},
        {FaultKind::Trickle, "/files/*=20000", true, "/files/*", 20000, ""},
        {FaultKind::Trickle, "0", false, "", 0, "bytes per second at least 1"},
        {FaultKind::DropAfter, "0", true, "*", 0, ""},
        {FaultKind::DropAfter, "/files/packages/*=1000", true, "/files/packages/*", 1000, ""},
        {FaultKind::DropAfter, "/a=b=12", true, "/a=b", 12, ""},  // the value follows the last "="
        {FaultKind::DropAfter, "=12", false, "", 0, "not an empty one"},
        {FaultKind::DropAfter, "12x", false, "", 0, "bytes"},
        {FaultKind::Status, "/files/packages/*=500", true, "/files/packages/*", 500, ""},
        {FaultKind::Status, "*=404", true, "*", 404, ""},
        {FaultKind::Status, "500", false, "", 0, "PATTERN=CODE"},
        {FaultKind::Status, "/x=200", false, "", 0, "HTTP status from 400 to 599"},
        {FaultKind::Status, "/x=600", false, "", 0, "HTTP status"},
        {FaultKind::InvalidJson, "/cc/version/*", true, "/cc/version/*", 0, ""},
        {FaultKind::InvalidJson, "", false, "", 0, "not an empty one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        FaultSwitches switches;
        // Starting from a known text shows that a refusal really writes its reason, since none of
        // the expected fragments occurs in "untouched".
        std::string error = "untouched";
        const bool accepted = AddFaultRule(switches, c.kind, c.argument, error);
        ASSERT_EQ(accepted, c.accepted) << error;
        if (accepted) {
            // The size is asserted before the rule is indexed, so a missing rule ends the test
            // instead of reading past the end.
            ASSERT_EQ(switches.Rules(c.kind).size(), 1u);
            EXPECT_EQ(switches.Rules(c.kind)[0].pattern, c.pattern);
            EXPECT_EQ(switches.Rules(c.kind)[0].value, c.value);
        } else {
            // A refused argument must leave no half-made rule behind.
            EXPECT_TRUE(switches.Rules(c.kind).empty());
            EXPECT_NE(error.find(c.errorFragment), std::string::npos) << error;
        }
    }
}

TEST(FaultSwitches, EachKindTakesItsFirstMatchingRule) {
    FaultSwitches switches;
    std::string error;
    for (const auto& [kind, argument] : std::vector<std::pair<FaultKind, const char*>>{
             {FaultKind::Status, "/files/packages/*=500"},
             {FaultKind::Status, "/files/*=503"},
             {FaultKind::Delay, "/cc/version/*=300"},
             {FaultKind::Delay, "100"},
             {FaultKind::Trickle, "/files/packages/dalbo_????.zip=5000"},
             {FaultKind::DropAfter, "/files/thumbs/[ab]*=10"},
             {FaultKind::InvalidJson, "/cc_data/*"},
         }) {
        ASSERT_TRUE(AddFaultRule(switches, kind, argument, error)) << argument << ": " << error;
    }
    // An empty status or dropAfter means that fault is off, while delayMs and trickle use 0 for
    // off.
    struct Case {
        const char* path;
        std::optional<int> status;
        std::int64_t delayMs;
        std::int64_t trickle;
        std::optional<std::int64_t> dropAfter;
        bool invalidJson;
    };
    const Case cases[] = {
        {"/files/packages/dalbo_0101.zip", 500, 100, 5000, std::nullopt, false},
        {"/files/packages/dalbo_01.zip", 500, 100, 0, std::nullopt, false},
        {"/files/packages/sub/x.zip", 500, 100, 0, std::nullopt, false},  // "*" crosses "/"
        {"/files/thumbs/a1.png", 503, 100, 0, 10, false},
        {"/files/thumbs/c1.png", 503, 100, 0, std::nullopt, false},
        {"/cc/version/2.3.0/G/abc", std::nullopt, 300, 0, std::nullopt, false},
        {"/cc_data/contents/G/abc/2.3.0", std::nullopt, 100, 0, std::nullopt, true},
        {"/cc/terms/terms", std::nullopt, 100, 0, std::nullopt, false},
        {"/FILES/packages/a.zip", std::nullopt, 100, 0, std::nullopt, false},  // case counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const RequestFaults faults = FaultsFor(switches, c.path);
        EXPECT_EQ(faults.status, c.status);
        EXPECT_EQ(faults.delayMs, c.delayMs);
        EXPECT_EQ(faults.trickleBytesPerSecond, c.trickle);
        EXPECT_EQ(faults.dropAfterBytes, c.dropAfter);
        EXPECT_EQ(faults.invalidJson, c.invalidJson);
    }
}

// A drop after 0 bytes is a valid switch, so "no drop" has to be an empty optional and not 0.
// Delay and trickle can use 0, because a delay of 0 changes nothing and a trickle of 0 is refused
// as an argument.
TEST(FaultSwitches, NoSwitchesNoFaults) {
    const RequestFaults faults = FaultsFor(FaultSwitches{}, "/files/packages/a.zip");
    EXPECT_EQ(faults.delayMs, 0);
    EXPECT_EQ(faults.trickleBytesPerSecond, 0);
    EXPECT_FALSE(faults.dropAfterBytes);
    EXPECT_FALSE(faults.status);
    EXPECT_FALSE(faults.invalidJson);
}

}  // namespace
}  // namespace contentserver
