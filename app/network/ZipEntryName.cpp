/*
 * Resolves an entry name into folder parts purely from its text, without touching the disk.
 * Resolve walks the name part by part, using the list of parts as a stack that ".." pops.
 */
#include "network/ZipEntryName.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool StartsWithDriveLetter(std::string_view name) {
    const bool letter = !name.empty() && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    return letter && name.size() >= 2 && name[1] == ':';
}

}  // namespace

std::optional<ZipEntryName> ZipEntryName::Resolve(std::string_view name) {
    // Refused before splitting, since the loop would drop the empty part before a leading
    // separator and turn "/a" into "a".
    if ((!name.empty() && IsSeparator(name[0])) || StartsWithDriveLetter(name)) return std::nullopt;

    ZipEntryName resolved;
    std::string_view last;
    std::size_t begin = 0;
    // The "<=" gives a trailing separator its own empty part: "a/b/" is visited at 0, 2 and 4, and
    // the last part is empty, which marks a folder.
    while (begin <= name.size()) {
        std::size_t end = begin;
        while (end < name.size() && !IsSeparator(name[end])) ++end;
        const std::string_view part = name.substr(begin, end - begin);
        last = part;
        if (part == "..") {
            // Checked at each step, so "a/../../b" is refused at the second "..", while "a/../b"
            // resolves to "b".
            if (resolved.parts.empty()) return std::nullopt;
            resolved.parts.pop_back();
        } else if (!part.empty() && part != ".") {
            resolved.parts.emplace_back(part);
        }
        begin = end + 1;
    }
    // `last` is empty when the name ends in a separator (or is empty).
    resolved.isFolder = last.empty() || last == "." || last == "..";
    return resolved;
}
