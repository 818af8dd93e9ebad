#pragma once
// The check the shared resource package passes before it is unpacked into the data directory:
// it is an archive the server sends, so none of its entries may land outside that folder or
// replace what the application keeps there itself (the save files, the preferences). A package
// with one such entry is refused whole, before anything of it is written.
#include <string>

namespace ResourcePackage {

// True when every entry of the archive at `package` may be unpacked; otherwise false with
// `refusal` naming the entry and the reason (also for an archive that cannot be read).
bool MayUnpack(const std::string& package, std::string& refusal);

}  // namespace ResourcePackage
