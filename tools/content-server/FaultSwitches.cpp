/*
 * Keeps a list of rules for each kind of fault, fills the lists from text arguments and works out
 * which faults apply to a request path. Adding checks an argument against its kind's limits before
 * storing it, so the lookup can use the values as they are. Within a kind the rule added first
 * wins; the kinds do not affect each other.
 */
#include "FaultSwitches.h"

#include <fnmatch.h>

#include <charconv>
#include <limits>

namespace contentserver {
namespace {

struct KindRules {
    bool patternRequired;
    bool hasValue;
    std::int64_t minimum;
    std::int64_t maximum;
    const char* valueName;
};

// Doubles as the mark for "no upper limit", which changes the wording of the range in
// AddFaultRule.
constexpr std::int64_t kUnbounded = std::numeric_limits<std::int64_t>::max();

// InvalidJson takes no value, so its limits are never read.
KindRules RulesOf(FaultKind kind) {
    switch (kind) {
        case FaultKind::Delay: return {false, true, 0, 3'600'000, "a whole number of milliseconds"};
        case FaultKind::Trickle: return {false, true, 1, kUnbounded, "a whole number of bytes per second"};
        case FaultKind::DropAfter: return {false, true, 0, kUnbounded, "a whole number of bytes"};
        case FaultKind::Status: return {true, true, 400, 599, "an HTTP status"};
        case FaultKind::InvalidJson: return {true, false, 0, 0, ""};
    }
    return {};
}

bool Matches(const std::string& pattern, std::string_view path) {
    const std::string text(path);
    return fnmatch(pattern.c_str(), text.c_str(), 0) == 0;
}

// An early "*" hides every later rule of its kind, so narrow patterns must be added before wide
// ones. The pointer is good only until the list changes.
const FaultRule* FirstMatch(const std::vector<FaultRule>& rules, std::string_view path) {
    for (const FaultRule& rule : rules)
        if (Matches(rule.pattern, path)) return &rule;
    return nullptr;
}

}  // namespace

std::vector<FaultRule>& FaultSwitches::Rules(FaultKind kind) {
    // Reuses the const overload so the choice of list is written once; casting const away is
    // allowed because this object is not const.
    return const_cast<std::vector<FaultRule>&>(static_cast<const FaultSwitches&>(*this).Rules(kind));
}

const std::vector<FaultRule>& FaultSwitches::Rules(FaultKind kind) const {
    switch (kind) {
        case FaultKind::Delay: return delay;
        case FaultKind::Trickle: return trickle;
        case FaultKind::DropAfter: return dropAfter;
        case FaultKind::Status: return status;
        case FaultKind::InvalidJson: break;
    }
    return invalidJson;
}

// A path can collect several faults at once, such as a delay and a status; a kind without a match
// keeps its RequestFaults default.
RequestFaults FaultsFor(const FaultSwitches& switches, std::string_view path) {
    RequestFaults faults;
    if (const FaultRule* rule = FirstMatch(switches.delay, path)) faults.delayMs = rule->value;
    if (const FaultRule* rule = FirstMatch(switches.trickle, path)) faults.trickleBytesPerSecond = rule->value;
    if (const FaultRule* rule = FirstMatch(switches.dropAfter, path)) faults.dropAfterBytes = rule->value;
    if (const FaultRule* rule = FirstMatch(switches.status, path)) faults.status = static_cast<int>(rule->value);
    faults.invalidJson = FirstMatch(switches.invalidJson, path) != nullptr;
    return faults;
}

// `switches` changes only on success, and `expected` is set only on failure. A kind that does not
// require a pattern accepts a bare value, such as "250" for a delay, and the rule then keeps the
// pattern FaultRule starts with.
bool AddFaultRule(FaultSwitches& switches, FaultKind kind, std::string_view argument, std::string& expected) {
    const KindRules rules = RulesOf(kind);
    FaultRule rule;
    std::string_view valueText = argument;
    if (!rules.hasValue) {
        rule.pattern = std::string(argument);
    } else if (const std::size_t equals = argument.rfind('='); equals != std::string_view::npos) {
        // Splits at the last "=", so a pattern may hold one itself: "/a=b=500" gives "/a=b" and
        // 500.
        rule.pattern = std::string(argument.substr(0, equals));
        valueText = argument.substr(equals + 1);
    } else if (rules.patternRequired) {
        expected = "PATTERN=CODE, e.g. /files/packages/*=500";
        return false;
    }
    // Catches arguments such as "=500", and an empty argument for InvalidJson.
    if (rule.pattern.empty()) {
        expected = "a path pattern, not an empty one (* for every path)";
        return false;
    }
    if (rules.hasValue) {
        std::int64_t value = 0;
        // The number must fill the whole text: "12x" stops early, "+5" and " 5" do not parse, and
        // an overflow is reported as a failure. "-5" parses but falls below the minimum.
        const auto [end, failure] = std::from_chars(valueText.data(), valueText.data() + valueText.size(), value);
        if (failure != std::errc() || end != valueText.data() + valueText.size() || value < rules.minimum ||
            value > rules.maximum) {
            const std::string range = rules.maximum == kUnbounded
                                          ? "at least " + std::to_string(rules.minimum)
                                          : "from " + std::to_string(rules.minimum) + " to " + std::to_string(rules.maximum);
            expected = std::string(rules.valueName) + " " + range;
            return false;
        }
        rule.value = value;
    }
    switches.Rules(kind).push_back(std::move(rule));
    return true;
}

}  // namespace contentserver
