#pragma once
// The user's language as the environment's locale variables name it.
#include "engine/platform/Environment.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The language part of a POSIX locale name in lower case ("ko_KR.UTF-8" -> "ko"); none for
// "C", "POSIX" or anything that is not a run of 2 to 8 letters (the code becomes part of
// request paths).
std::optional<std::string> LanguageOf(std::string_view localeName);

// The language of the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty (that
// one decides, as for the C library); none when it names no language or none is set.
std::optional<std::string> EnvironmentLanguage(const EnvironmentLookup& environment);

}  // namespace engine
