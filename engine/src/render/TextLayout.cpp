#include "render/TextLayout.h"

#include "engine/core/Text.h"

namespace engine {
namespace {

// A word: not broken inside unless it is too wide alone; [begin, end), without the spaces that
// follow it. Korean, like Latin, is written with spaces between words, so a line never ends
// between two syllables of one word while the word fits on a line of its own.
struct Piece {
    std::size_t begin, end;
};

std::vector<Piece> Pieces(std::string_view paragraph) {
    // A space byte is never part of a longer UTF-8 sequence, so bytes can be scanned.
    constexpr auto npos = std::string_view::npos;
    std::vector<Piece> pieces;
    std::size_t begin = 0;
    std::size_t end = paragraph.find_first_not_of(' ');  // leading spaces belong to the first word
    while (end != npos) {
        end = paragraph.find(' ', end);
        pieces.push_back({begin, end == npos ? paragraph.size() : end});
        if (end == npos) break;
        begin = end = paragraph.find_first_not_of(' ', end);
    }
    if (pieces.empty()) pieces.push_back({0, paragraph.size()});
    return pieces;
}

void BreakParagraph(std::string_view paragraph, int maxWidth, const MeasureText& measure, std::vector<std::string>& lines) {
    const auto width = [&](std::size_t begin, std::size_t end) { return measure(paragraph.substr(begin, end - begin)); };
    std::optional<std::size_t> lineBegin;
    std::size_t lineEnd = 0;
    for (const Piece& piece : Pieces(paragraph)) {
        if (lineBegin) {
            if (width(*lineBegin, piece.end) <= maxWidth) {
                lineEnd = piece.end;
                continue;
            }
            lines.emplace_back(paragraph.substr(*lineBegin, lineEnd - *lineBegin));
            lineBegin.reset();
        }
        std::size_t begin = piece.begin;
        while (begin < piece.end && width(begin, piece.end) > maxWidth) {
            // Too wide alone: the longest head that fits, at least one character.
            std::size_t cut = begin;
            text::NextCodePoint(paragraph, cut);
            for (std::size_t next = cut; next < piece.end;) {
                text::NextCodePoint(paragraph, next);
                if (width(begin, next) > maxWidth) break;
                cut = next;
            }
            if (cut >= piece.end) break;
            lines.emplace_back(paragraph.substr(begin, cut - begin));
            begin = cut;
        }
        lineBegin = begin;
        lineEnd = piece.end;
    }
    lines.emplace_back(paragraph.substr(*lineBegin, lineEnd - *lineBegin));
}

}  // namespace

std::vector<std::string> BreakLines(std::string_view text, std::optional<int> maxWidth, const MeasureText& measure) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t newline = text.find('\n', start);
        std::string_view paragraph = text.substr(start, newline == std::string_view::npos ? newline : newline - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        // An empty paragraph still gives a line, so "a\n" becomes "a" and "".
        if (maxWidth && !paragraph.empty())
            BreakParagraph(paragraph, *maxWidth, measure, lines);
        else
            lines.emplace_back(paragraph);
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
    return lines;
}

}  // namespace engine
