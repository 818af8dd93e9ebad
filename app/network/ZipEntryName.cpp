/*
 * Splits an entry name into the folder and file names below a target folder, or refuses it, and
 * makes names fit for messages. The functions work on the text alone and share no state.
 */
#include "network/ZipEntryName.h"

#include <fmt/format.h>

namespace {

constexpr std::size_t kPrintableLength = 200;

// The cast matters where char is signed: UTF-8 bytes from 0x80 up would otherwise be negative and
// count as controls.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool StartsWithDriveLetter(std::string_view name) {
    const bool letter = !name.empty() && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    return letter && name.size() >= 2 && name[1] == ':';
}

}  // namespace

std::optional<ZipEntryName> ZipEntryName::Resolve(std::string_view name) {
    // Checked before the split, which drops empty parts and would turn "/etc" into "etc".
    if ((!name.empty() && IsSeparator(name[0])) || StartsWithDriveLetter(name)) return std::nullopt;

    ZipEntryName resolved;
    std::string_view last;
    std::size_t begin = 0;
    // The <= gives a name ending in a separator one last, empty part: for "a/" the second round
    // starts at 2, the size, and leaves last empty.
    while (begin <= name.size()) {
        std::size_t end = begin;
        while (end < name.size() && !IsSeparator(name[end])) ++end;
        const std::string_view part = name.substr(begin, end - begin);
        last = part;
        if (part == "..") {
            // "a/../../b" drops "a" at the first "..", then has nothing left to climb from and is
            // refused.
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

bool ZipEntryName::HasControlCharacter(std::string_view name) {
    for (char c : name)
        if (IsControl(c)) return true;
    return false;
}

std::string ZipEntryName::Printable(std::string_view name) {
    std::string printable;
    // The limit counts bytes of the name, not of the escaped text, which can be up to four times
    // as long.
    for (std::size_t i = 0; i < name.size() && i < kPrintableLength; ++i) {
        const char c = name[i];
        if (c == '\n') printable += "\\n";
        else if (c == '\t') printable += "\\t";
        else if (c == '\r') printable += "\\r";
        else if (IsControl(c)) printable += fmt::format("\\x{0:02x}", static_cast<unsigned char>(c));
        else printable += c;
    }
    if (name.size() > kPrintableLength) printable += "...";
    return printable;
}
