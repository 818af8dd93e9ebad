#pragma once
// Where a zip entry would land below the folder it is unpacked into. Entry names come from
// outside, so they are resolved lexically before anything touches the disk: "/" and "\" both
// separate folders, "." and empty parts drop out, ".." climbs one level. A name that is
// absolute, starts with a drive letter ("C:") or climbs above the folder lands outside it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ZipEntryName {
    // Folder names below the target folder, then the file name unless `isFolder`.
    std::vector<std::string> parts;
    // True for a folder entry: a name ending in a separator, or one whose last part is "." or
    // ".." (nothing names a file). The target folder itself is a folder entry with no parts.
    bool isFolder = false;

    // None when the entry would land outside the target folder.
    static std::optional<ZipEntryName> Resolve(std::string_view name);

    // Whether the name holds a control character (newline, tab, escape, ...): no sound archive
    // names a file so, and such names would garble logs and listings.
    static bool HasControlCharacter(std::string_view name);
    // The name as it may be shown in a log line: control characters escaped ("\n", "\x1b"),
    // cut after 200 bytes with "...".
    static std::string Printable(std::string_view name);
};
