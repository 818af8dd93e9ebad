// Whole archives unpacked by the unzip worker's extractor into a fresh folder: whatever the
// archive, nothing may appear beside that folder.
#include "Sandbox.h"
#include "network/ZipExtractor.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct Continue : ZipExtractor::Listener {
    bool FileWritten() override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path archive = fuzz::Sandbox() / "archive.zip";
    const fs::path folder = fuzz::Sandbox() / "out";
    // The sandbox lasts for the whole process, so files of the previous input must go first.
    fuzz::Fresh(folder);
    {
        // The inner block closes the stream, so the bytes are on disk before the extractor opens
        // the archive.
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Continue listener;
    const auto result = ZipExtractor::Extract(archive, folder, {.existing = ExtractionTarget::ExistingFile::Replace}, listener);
    if (result.outcome != ZipExtractor::Outcome::Done && result.message.empty()) __builtin_trap();
    // Looks at the sandbox's top level only: an entry named "../x" that got through would show up
    // there as a third item.
    for (const auto& item : fs::directory_iterator(fuzz::Sandbox()))
        if (item.path() != archive && item.path() != folder) __builtin_trap();
    return 0;
}
