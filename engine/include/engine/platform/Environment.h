#pragma once
// Reading environment variables through a seam, so that code which consults the environment
// (the data directory, the settings) can be tested without touching the process's own.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

// The value of a variable, or none when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The process's environment.
EnvironmentLookup ProcessEnvironment();
// A fixed set of variables (for tests and for hosts that build their own).
EnvironmentLookup FixedEnvironment(std::map<std::string, std::string> variables);

}  // namespace engine
