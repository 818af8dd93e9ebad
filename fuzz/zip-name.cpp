// Zip entry names resolved and created below a folder that holds a link pointing out of it and
// a file: whatever the names, nothing may appear outside the folder.
#include "Sandbox.h"
#include "network/ExtractionTarget.h"
#include "network/ZipEntryName.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each part must be a single plain component; an empty one, a dot name or one holding either slash
// could change which folder the joined path names.
void CheckParts(const ZipEntryName& name) {
    for (const std::string& part : name.parts)
        if (part.empty() || part == "." || part == ".." || part.find_first_of("/\\") != std::string::npos)
            __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path root = fuzz::Sandbox() / "root";
    const fs::path outside = fuzz::Sandbox() / "outside";
    fuzz::Fresh(root);
    fuzz::Fresh(outside);
    // The link's target is relative to root, so an entry such as "link/x" would land in `outside`
    // if the link were followed.
    fs::create_directory_symlink("../outside", root / "link");
    // A plain file where a name like "file/x" needs a folder. If creat fails, close gets -1 and
    // fails too, so one test covers both.
    if (::close(::creat((root / "file").c_str(), 0644)) != 0) __builtin_trap();

    FuzzedDataProvider input(data, size);
    {
        std::error_code error;
        ExtractionTarget target(root, error);
        if (error) __builtin_trap();
        // Up to eight entries share one target, so later names can meet what earlier ones made,
        // duplicates included.
        for (int entry = 0; entry < 8 && input.remaining_bytes() > 0; ++entry) {
            const auto existing = input.ConsumeBool() ? ExtractionTarget::ExistingFile::Replace
                                                      : ExtractionTarget::ExistingFile::Refuse;
            std::string name = input.ConsumeRandomLengthString(80);
            // Cuts the name at its first zero byte: "a", zero, "b" becomes "a".
            name.resize(std::strlen(name.c_str()));  // names reach the extractor as C strings
            const auto resolved = ZipEntryName::Resolve(name);
            if (!resolved) continue;
            CheckParts(*resolved);
            if (resolved->isFolder) {
                target.MakeFolders(resolved->parts);
                continue;
            }
            ExtractionTarget::Failure failure;
            const int file = target.CreateFile(resolved->parts, existing, failure);
            if (file >= 0) {
                if (::write(file, "x", 1) != 1) __builtin_trap();
                ::close(file);
            } else if (!failure) {
                __builtin_trap();  // a failure always says why
            }
        }
    }
    // The folder was emptied at the start, so anything in it now was written through the link.
    if (!fs::is_empty(outside)) __builtin_trap();
    return 0;
}
