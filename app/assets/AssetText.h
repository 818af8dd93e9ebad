#pragma once
// Text steps of asset and bundle names.
#include <string>
#include <string_view>

namespace KrAssetBundle {

// ASCII letters in lower case; other bytes (UTF-8 included) unchanged.
std::string ToLowerInvariant(std::string_view text);
// Every occurrence of `what` replaced by `with`; `what` empty changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with);
// Runs of "/" made one ("scenes//main" -> "scenes/main").
std::string CollapseSlashes(std::string_view path);
// The text after the last "/" (all of it without one).
std::string_view FileNameOf(std::string_view path);

}  // namespace KrAssetBundle
