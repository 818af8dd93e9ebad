#pragma once
// The one argument parser of our programs (the desktop host, the tools, the benchmarks). A
// program lists its options and what each does with its value; Parse() takes the arguments and
// names the first mistake, telling the kinds apart:
//   unknown option "--fly"
//   --frames needs a value
//   bad value "0" for --frames (expected a positive whole number)
//   --headless takes no value          --manifest given more than once
//   unexpected argument "b"            dump needs FILE
// Options and positional arguments may be mixed. A value is the next argument (one starting with
// "--" is never taken as a value: `--script --headless` lacks the script) or follows "="
// (`--frames=10`); "--" ends the options. The usage and help texts stay each program's own:
// HelpAsked() finds --help or -h anywhere, ReportUsageError() prints a mistake with the hint.
// (Not CLI11 or cxxopts: both write their own help and their own wording of these mistakes, and
// cxxopts has no option with two values, which --screenshot-every needs.)
//
//   engine::CommandLine line;
//   line.Flag("--headless", options.headless);
//   line.Value("--frames", engine::WholeNumber(options.frames, 1));
//   line.Value("--deny-permission", [&](const std::string& name) { ...; return std::string(); });
//   if (const std::string mistake = line.Parse(arguments); !mistake.empty()) ...
#include <charconv>
#include <concepts>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class CommandLine {
public:
    // Takes an option's value: returns "" when it was taken, otherwise what was expected
    // instead ("a positive whole number"), which the mistake quotes.
    using Take = std::function<std::string(const std::string& value)>;
    using TakeMany = std::function<std::string(const std::vector<std::string>& values)>;

    class Option {
    public:
        // Another spelling of the same option, e.g. "-v".
        Option& Alias(std::string name);
        // Giving the option twice is a mistake (otherwise a later value replaces an earlier one,
        // or adds to it where the option collects its values).
        Option& Once();

    private:
        friend class CommandLine;
        enum class Kind { Flag, Value, Values, OptionalValue };
        Kind kind = Kind::Flag;
        std::vector<std::string> names;
        std::vector<std::string> valueNames;  // Values: what each value is, for the mistake
        std::string implicit;                 // OptionalValue: the value when none is given
        TakeMany take;
        bool once = false;
        int seen = 0;
    };

    // `context` begins the mistake about a missing positional argument ("dump needs FILE").
    explicit CommandLine(std::string context = {});

    Option& Flag(std::string name, bool& on);
    Option& Flag(std::string name, std::function<void()> on);
    Option& Value(std::string name, Take take);
    Option& Value(std::string name, std::string& target);
    Option& Value(std::string name, std::optional<std::string>& target);
    // An option followed by several values, each its own argument: --screenshot-every N DIR.
    Option& Values(std::string name, std::vector<std::string> valueNames, TakeMany take);
    // An option whose value may be left out; it is given only with "=" (--fake-camera=90), so
    // the next argument is never taken for it. Alone, the option takes `implicit`.
    Option& OptionalValue(std::string name, std::string implicit, Take take);
    // The next positional argument, which must be given; NAME is how the usage text calls it.
    void Positional(std::string name, std::string& target);

    // Takes `arguments` (without the program's name) in order. Returns "" when all were taken,
    // otherwise the first mistake; what came before it has been taken already.
    std::string Parse(const std::vector<std::string>& arguments);

private:
    Option& Add(Option::Kind kind, std::string name, TakeMany take);
    Option* Find(const std::string& name);

    struct Positional_ {
        std::string name;
        std::string* target;
    };
    std::string context_;
    std::deque<Option> options_;  // a deque: Alias()/Once() hold references while more are added
    std::vector<Positional_> positionals_;
};

// Whether --help or -h is among the arguments (before a "--"), wherever it stands.
bool HelpAsked(const std::vector<std::string>& arguments);

// The exit code of a wrong command line.
inline constexpr int kExitUsage = 2;

// Prints "PROGRAM: MISTAKE", then `synopsis` if there is one, then the hint to run
// PROGRAM --help, on stderr. Returns kExitUsage, for `return ReportUsageError(...)`.
int ReportUsageError(const std::string& program, const std::string& mistake, const std::string& synopsis = {});

// "a, b or c": the words a value may be, for what a Take expected.
std::string Alternatives(const std::vector<std::string>& words);

// What WholeNumber() expects, e.g. "a whole number from 1 to 200", "a positive whole number".
std::string WholeNumberRange(long long minimum, std::optional<long long> maximum);

template <class T>
struct WholeNumberTarget {
    using Type = T;
};
template <class T>
struct WholeNumberTarget<std::optional<T>> {
    using Type = T;
};

// Takes a whole number from `minimum` to `maximum` (decimal digits, nothing else, within the
// target's type) into `target`, a whole-number type or an optional one. Without a maximum, what
// it expects reads "a whole number from MINIMUM".
template <class Target>
CommandLine::Take WholeNumber(Target& target, long long minimum = 0,
                              std::optional<long long> maximum = std::nullopt) {
    using Number = typename WholeNumberTarget<Target>::Type;
    static_assert(std::integral<Number>);
    return [&target, minimum, maximum](const std::string& text) -> std::string {
        Number value{};
        const char* end = text.data() + text.size();
        const auto [at, failure] = std::from_chars(text.data(), end, value);
        if (text.empty() || failure != std::errc() || at != end || std::cmp_less(value, minimum) ||
            (maximum && std::cmp_greater(value, *maximum)))
            return WholeNumberRange(minimum, maximum);
        target = value;
        return {};
    };
}

// Takes one of `choices` (the words as given on the command line) into `target`.
template <class T>
CommandLine::Take Choice(T& target, std::vector<std::pair<std::string, T>> choices) {
    return [&target, choices = std::move(choices)](const std::string& text) -> std::string {
        std::vector<std::string> words;
        for (const auto& [word, value] : choices) {
            if (word == text) {
                target = value;
                return {};
            }
            words.push_back(word);
        }
        return Alternatives(words);
    };
}

}  // namespace engine
