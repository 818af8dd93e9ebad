#pragma once
// What unpacking an archive will do, decided from its directory before anything is written, so
// that the outcome never depends on how the writer threads happen to run:
// - entries whose bytes overlap (one local entry listed many times) are damage;
// - a name that is both a file and a folder ("a" and "a/b", or "a" and "a/") is damage: no
//   file system can hold both, and which one won would depend on timing;
// - a file listed twice ("a" and "./a") is written once, from its last entry, as unpacking the
//   entries one after another would leave it;
// - the room the files need: each declared size rounded up to whole blocks, plus a block per
//   entry for its folder entry and metadata.
// An entry refused on its own (a name outside the folder, a control character, a folder with
// data) is refused in its turn: the entries before it are still written.
#include "network/ZipEntryName.h"
#include "network/ZipResult.h"

#include "engine/core/ZipArchive.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ZipPlan {
    struct Entry {
        engine::ZipEntryInfo info;
        ZipEntryName resolved;
        bool superseded = false;  // a later entry writes the same file
    };
    struct Refusal {
        std::uint64_t index;
        ZipResult result;
    };

    std::vector<Entry> entries;      // in archive order, up to the first refused entry
    std::optional<Refusal> refusal;  // that entry's refusal
    std::uint64_t neededBytes = 0;   // on a file system of the block size given

    // The error texts of entry names that are refused.
    static constexpr const char* kOutside = "IO_ExtractingResultsInOutside";
    static constexpr const char* kFolderWithData = "IO_DirectoryNameWithData";

    // Reads the directory of `archive`. A failure refuses the whole archive (nothing is to be
    // written); else the plan.
    static ZipResult Make(const engine::ZipArchive& archive, std::uint64_t blockSize, ZipPlan& plan);
};
