#pragma once
// Faults the content server can put into its answers, for tests of the client: a delay before
// answering, bodies trickled at a rate, a connection dropped after some bytes of a body, a
// fixed error status, a body that is not JSON. Each rule applies to the request paths its
// pattern matches; for each kind the first matching rule wins.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace contentserver {

enum class FaultKind { Delay, Trickle, DropAfter, Status, InvalidJson };

struct FaultRule {
    // A shell glob (fnmatch) over the request path as sent, without the query: "*" also
    // matches "/", so "/files/packages/*" covers every package. "*" alone matches every path.
    std::string pattern = "*";
    // Milliseconds (Delay), bytes per second (Trickle), bytes (DropAfter), an HTTP status
    // 400-599 (Status); unused for InvalidJson.
    std::int64_t value = 0;
};

struct FaultSwitches {
    std::vector<FaultRule> delay;
    std::vector<FaultRule> trickle;
    std::vector<FaultRule> dropAfter;
    std::vector<FaultRule> status;
    std::vector<FaultRule> invalidJson;

    std::vector<FaultRule>& Rules(FaultKind kind);
    const std::vector<FaultRule>& Rules(FaultKind kind) const;
};

// The faults of one request.
struct RequestFaults {
    std::int64_t delayMs = 0;
    std::int64_t trickleBytesPerSecond = 0;  // 0: at full speed
    std::optional<std::int64_t> dropAfterBytes;
    // Answered instead of what the tree holds.
    std::optional<int> status;
    // A successful answer's body is replaced by kInvalidJsonBody.
    bool invalidJson = false;
};

// Not JSON: an answer cut off in the middle, as a broken server or proxy might send it.
inline constexpr std::string_view kInvalidJsonBody = R"({"status": 0, "result": {"lastVer": )";

RequestFaults FaultsFor(const FaultSwitches& switches, std::string_view path);

// Adds the rule a command-line argument describes: "[PATTERN=]VALUE" for Delay, Trickle and
// DropAfter (without a pattern: every path), "PATTERN=CODE" for Status, "PATTERN" for
// InvalidJson. false, with `expected` saying what was expected instead, when the argument is
// malformed.
bool AddFaultRule(FaultSwitches& switches, FaultKind kind, std::string_view argument, std::string& expected);

}  // namespace contentserver
