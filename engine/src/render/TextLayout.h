#pragma once
// Breaking a text into the lines it is drawn in. "\n" always ends a line. With a width limit,
// a line ends at a run of spaces (the spaces are not drawn), for Korean as for Latin; a word
// wider than the limit on its own is cut between characters.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Width in pixels of a piece of text as it would be drawn.
using MeasureText = std::function<int(std::string_view)>;

std::vector<std::string> BreakLines(std::string_view text, std::optional<int> maxWidth, const MeasureText& measure);

}  // namespace engine
