/*
 * Parses a program's arguments against a table of options and positionals that the caller
 * registers first. Each kind of option is reduced to one callback that takes the values as a list
 * and returns an empty string to accept them, or a description of what it expected. Parse walks
 * the arguments once, gathers the values each option's kind calls for and runs the callback
 * straight away. Errors come back as text, which the helpers at the end help to word and print.
 */
#include "engine/core/CommandLine.h"

#include <cstdio>

namespace engine {
namespace {

// A lone "-" is not an option, so it can be given as a positional.
bool LooksLikeOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

// An argument that cannot be an option's value: the next option, or the end of the options.
bool CannotBeValue(const std::string& argument) { return argument.rfind("--", 0) == 0; }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

}  // namespace

// Adds another spelling of the same option; returning the option lets calls be chained.
CommandLine::Option& CommandLine::Option::Alias(std::string name) {
    names.push_back(std::move(name));
    return *this;
}

CommandLine::Option& CommandLine::Option::Once() {
    once = true;
    return *this;
}

CommandLine::CommandLine(std::string context) : context_(std::move(context)) {}

CommandLine::Option& CommandLine::Add(Option::Kind kind, std::string name, TakeMany take) {
    Option& option = options_.emplace_back();
    option.kind = kind;
    option.names.push_back(std::move(name));
    option.take = std::move(take);
    return option;
}

// The callback holds a reference, so `on` must still exist when Parse runs. The same goes for the
// string targets below.
CommandLine::Option& CommandLine::Flag(std::string name, bool& on) {
    return Flag(std::move(name), [&on] { on = true; });
}

CommandLine::Option& CommandLine::Flag(std::string name, std::function<void()> on) {
    return Add(Option::Kind::Flag, std::move(name), [on = std::move(on)](const std::vector<std::string>&) {
        on();
        return std::string();
    });
}

CommandLine::Option& CommandLine::Value(std::string name, Take take) {
    // Parse passes exactly one value for this kind and for OptionalValue, so front() has something
    // to return.
    return Add(Option::Kind::Value, std::move(name),
               [take = std::move(take)](const std::vector<std::string>& values) { return take(values.front()); });
}

CommandLine::Option& CommandLine::Value(std::string name, std::string& target) {
    return Value(std::move(name), [&target](const std::string& value) {
        target = value;
        return std::string();
    });
}

// The target is left alone when the option is not given, so an empty optional can be told from an
// empty value.
CommandLine::Option& CommandLine::Value(std::string name, std::optional<std::string>& target) {
    return Value(std::move(name), [&target](const std::string& value) {
        target = value;
        return std::string();
    });
}

CommandLine::Option& CommandLine::Values(std::string name, std::vector<std::string> valueNames, TakeMany take) {
    Option& option = Add(Option::Kind::Values, std::move(name), std::move(take));
    option.valueNames = std::move(valueNames);
    return option;
}

// Registered as a Value to reuse its one-value callback, then switched to its own kind so that
// Parse falls back on `implicit`.
CommandLine::Option& CommandLine::OptionalValue(std::string name, std::string implicit, Take take) {
    Option& option = Value(std::move(name), std::move(take));
    option.kind = Option::Kind::OptionalValue;
    option.implicit = std::move(implicit);
    return option;
}

// Positionals are filled in the order they are added, and Parse requires them all.
void CommandLine::Positional(std::string name, std::string& target) {
    positionals_.push_back({std::move(name), &target});
}

CommandLine::Option* CommandLine::Find(const std::string& name) {
    for (Option& option : options_)
        for (const std::string& known : option.names)
            if (known == name) return &option;
    return nullptr;
}

// Returns an empty string on success, else the first mistake. Targets set before the mistake keep
// their new values.
std::string CommandLine::Parse(const std::vector<std::string>& arguments) {
    std::size_t positional = 0;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Only the first "--" is dropped; a later one is an ordinary positional.
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !LooksLikeOption(argument)) {
            if (positional == positionals_.size()) return "unexpected argument " + Quoted(argument);
            *positionals_[positional++].target = argument;
            continue;
        }

        // "--name=value" gives the value in the same argument.
        const std::size_t equals = argument.rfind("--", 0) == 0 ? argument.find('=') : std::string::npos;
        // "--size=3" gives the name "--size" and the value "3", and "--size=" an attached empty
        // value. Without an equals sign the npos length keeps the whole argument, as it does for a
        // single-dash option such as "-s=3".
        const std::string name = argument.substr(0, equals);
        std::optional<std::string> attached;
        if (equals != std::string::npos) attached = argument.substr(equals + 1);

        Option* option = Find(name);
        if (!option) return "unknown option " + Quoted(name);
        // The count belongs to the option, not the spelling, so a name and its alias together
        // count as two.
        if (++option->seen > 1 && option->once) return name + " given more than once";

        std::vector<std::string> values;
        switch (option->kind) {
            case Option::Kind::Flag:
                if (attached) return name + " takes no value";
                break;
            case Option::Kind::Value:
                if (attached) {
                    values.push_back(*attached);
                } else {
                    // A value such as "-5" is accepted here; one that starts with "--" has to be
                    // attached with "=".
                    if (i + 1 == arguments.size() || CannotBeValue(arguments[i + 1])) return name + " needs a value";
                    values.push_back(arguments[++i]);
                }
                break;
            case Option::Kind::OptionalValue:
                // The next argument is never taken as the value, since it could just as well be a
                // positional. Only the "=" form replaces the implicit value.
                values.push_back(attached.value_or(option->implicit));
                break;
            case Option::Kind::Values: {
                const std::size_t count = option->valueNames.size();
                // With two value names and i at 3, arguments 4 and 5 must exist, so there must be
                // at least 6 in all.
                bool complete = !attached && i + count < arguments.size();
                for (std::size_t k = 1; complete && k <= count; ++k) complete = !CannotBeValue(arguments[i + k]);
                if (!complete) return name + " needs " + Joined(option->valueNames) + " (each its own argument)";
                values.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                              arguments.begin() + static_cast<std::ptrdiff_t>(i + count) + 1);
                // Leaves i on the last value; the loop's own step moves past it.
                i += count;
                break;
            }
        }
        // Runs once per occurrence, so for a repeated option with a plain string target the last
        // value wins.
        if (const std::string expected = option->take(values); !expected.empty())
            return "bad value " + Quoted(Joined(values)) + " for " + name + " (expected " + expected + ")";
    }
    // Names the first positional left unfilled, with the context in front when there is one.
    if (positional < positionals_.size()) {
        const std::string& missing = positionals_[positional].name;
        return context_.empty() ? "missing " + missing : context_ + " needs " + missing;
    }
    return {};
}

// Scans the raw arguments without the option table, so it can be asked before Parse. After "--"
// the word is no longer an option.
bool HelpAsked(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--") return false;
        if (argument == "--help" || argument == "-h") return true;
    }
    return false;
}

// The synopsis is printed as it stands, so it must bring its own final line break. The exit code
// is returned for the caller to pass on.
int ReportUsageError(const std::string& program, const std::string& mistake, const std::string& synopsis) {
    std::fprintf(stderr, "%s: %s\n%s(run \"%s --help\" for the options)\n", program.c_str(), mistake.c_str(),
                 synopsis.c_str(), program.c_str());
    return kExitUsage;
}

std::string Alternatives(const std::vector<std::string>& words) {
    std::string text;
    // Three words give "a, b or c" and two give "a or b". The test for the first word comes first,
    // so a single word gets no "or".
    for (std::size_t i = 0; i < words.size(); ++i) text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return text;
}

// Worded to fit after "expected" in Parse's message. The "positive" wording is used only without a
// maximum: 1 to 8 gives "a whole number from 1 to 8".
std::string WholeNumberRange(long long minimum, std::optional<long long> maximum) {
    if (!maximum) return minimum == 1 ? "a positive whole number" : "a whole number from " + std::to_string(minimum);
    return "a whole number from " + std::to_string(minimum) + " to " + std::to_string(*maximum);
}

}  // namespace engine
