/*
 * Finds the user's language code from locale names such as those in the environment variables.
 */
#include "engine/platform/Locale.h"

#include "engine/core/Text.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::optional<std::string> LanguageOf(std::string_view localeName) {
    // "ko_KR.UTF-8" is cut at the underscore to "ko"; a bare "C" is then too short to be a
    // language.
    const std::string_view language = localeName.substr(0, localeName.find_first_of("_.@"));
    if (language.size() < 2 || language.size() > 8 || language == "POSIX") return std::nullopt;
    if (!std::all_of(language.begin(), language.end(), [](unsigned char c) { return std::isalpha(c); }))
        return std::nullopt;
    return text::ToLower(language);
}

std::optional<std::string> EnvironmentLanguage(const EnvironmentLookup& environment) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::optional<std::string> value = environment(variable);
        if (!value || value->empty()) continue;
        // The first variable with content decides, even without a language: LC_ALL=C yields none
        // although LANG names one.
        return LanguageOf(*value);
    }
    return std::nullopt;
}

}  // namespace engine
