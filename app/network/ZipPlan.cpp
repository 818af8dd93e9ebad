/*
 * Turns the archive's directory into a list of entries, a possible refusal and a space estimate. A
 * first pass resolves names and records files and folders by a joined key; a second looks for
 * clashes and adds up the space, once all the folders are known. A returned failure rejects the
 * whole archive, while a refusal stored in the plan only ends the list early.
 */
#include "network/ZipPlan.h"

#include <unordered_map>
#include <unordered_set>

namespace {

// A sum pinned at the maximum exceeds any usable space, so absurd declared sizes end as a lack of
// room instead of wrapping to a small number.
std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

// With 4096-byte blocks, 5000 bytes take 8192 and an empty file takes 0. The block size must not
// be zero, which Make ensures.
std::uint64_t WholeBlocks(std::uint64_t size, std::uint64_t blockSize) {
    const std::uint64_t blocks = size / blockSize + (size % blockSize != 0);
    return blocks > UINT64_MAX / blockSize ? UINT64_MAX : blocks * blockSize;
}

// The first `count` parts joined by "/", which no part holds.
std::string Key(const std::vector<std::string>& parts, std::size_t count) {
    std::string key;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) key += '/';
        key += parts[i];
    }
    return key;
}

// The entry's own refusal, if any: checked in its turn, after the entries before it.
std::optional<ZipResult> OwnRefusal(const engine::ZipArchive& archive, const engine::ZipEntryInfo& info,
                                    const std::optional<ZipEntryName>& resolved) {
    if (ZipEntryName::HasControlCharacter(info.name) || ZipEntryName::HasControlCharacter(info.rawName))
        return ZipResult::Damaged(archive.Path(), info.rawName, "an entry name holds a control character");
    if (!resolved) return ZipResult::Fail(ZipOutcome::FileError, ZipPlan::kOutside, info.name);
    if (resolved->isFolder && info.size != 0)
        return ZipResult::Fail(ZipOutcome::FileError, ZipPlan::kFolderWithData, info.name);
    return std::nullopt;
}

}  // namespace

ZipResult ZipPlan::Make(const engine::ZipArchive& archive, std::uint64_t blockSize, ZipPlan& plan) {
    plan = {};
    blockSize = std::max<std::uint64_t>(blockSize, 1);
    std::string entry;
    std::string reason;
    if (!archive.EntriesLieApart(entry, reason)) return ZipResult::Damaged(archive.Path(), entry, reason);

    const std::uint64_t count = archive.EntryCount();
    std::unordered_map<std::string, std::size_t> files;  // the last entry of each file
    std::unordered_set<std::string> folders;
    for (std::uint64_t index = 0; index < count; ++index) {
        engine::ZipEntryInfo info;
        if (!archive.Stat(index, info, reason)) return ZipResult::Damaged(archive.Path(), "", reason);
        std::optional<ZipEntryName> resolved = ZipEntryName::Resolve(info.name);
        if (std::optional<ZipResult> refusal = OwnRefusal(archive, info, resolved)) {
            // Later entries are not even read, so they cannot clash with earlier names or add to
            // the space needed.
            plan.refusal = Refusal{index, std::move(*refusal)};
            break;
        }
        const std::vector<std::string>& parts = resolved->parts;
        // A file's last part is its own name: "a/b/c" records the folders "a" and "a/b", even if
        // the archive doesn't list them.
        const std::size_t folderParts = resolved->isFolder ? parts.size() : parts.size() - 1;
        for (std::size_t depth = 1; depth <= folderParts; ++depth) folders.insert(Key(parts, depth));
        if (!resolved->isFolder) {
            // The position stored is the one this entry gets when appended below. With "a" at 0
            // and "./a" at 2, entry 0 is marked superseded and the map moves on to 2, ready for a
            // third copy.
            const auto [previous, first] = files.try_emplace(Key(parts, parts.size()), plan.entries.size());
            if (!first) {
                plan.entries[previous->second].superseded = true;
                previous->second = plan.entries.size();
            }
        }
        plan.entries.push_back({std::move(info), std::move(*resolved)});
    }

    for (Entry& planned : plan.entries) {
        if (!planned.resolved.isFolder && folders.contains(Key(planned.resolved.parts, planned.resolved.parts.size())))
            return ZipResult::Damaged(archive.Path(), planned.info.name, "a name is both a file and a folder");
        // With 4096-byte blocks, a 5000-byte file needs 4096 + 8192 = 12288 bytes; a folder or a
        // superseded file counts just the one block.
        std::uint64_t needed = blockSize;
        if (!planned.superseded && !planned.resolved.isFolder)
            needed = SaturatingAdd(needed, WholeBlocks(planned.info.size, blockSize));
        plan.neededBytes = SaturatingAdd(plan.neededBytes, needed);
    }
    return {};
}
