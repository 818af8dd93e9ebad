/*
 * Builds lookups that read either the live process variables at each call or a fixed map they own.
 * Both keep an unset name (nullopt) apart from one set to empty text.
 */
#include "engine/platform/Environment.h"

#include <cstdlib>

namespace engine {

EnvironmentLookup ProcessEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) return std::nullopt;
        // Copied because a later change to the environment can invalidate getenv's pointer.
        return std::string(value);
    };
}

EnvironmentLookup FixedEnvironment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const std::string& name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
}

}  // namespace engine
