#pragma once
// The check every package from the server passes before it is unpacked into the data
// directory (the shared resource package at boot, a call's or song's package): none of its
// entries may land outside that folder or replace what the application keeps there itself
// (the save files, the preferences, the cache, the packages waiting to be unpacked). A
// package with one such entry is refused whole, before anything of it is written.
#include <string>

namespace DownloadedPackage {

// True when every entry of the archive at `package` may be unpacked; otherwise false with
// `refusal` naming the entry and the reason (also for an archive that cannot be read).
bool MayUnpack(const std::string& package, std::string& refusal);

}  // namespace DownloadedPackage
