#pragma once
// Whether images are in the thumbnail cache, for the many records of one merge: each cache
// folder is read once, when the first image in it is asked about, instead of one file-system
// lookup per record. Made for one merge and dropped after it, so it never answers from an old
// reading. Main thread only.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

class ThumbnailCacheSnapshot {
public:
    // Whether the image still has to be fetched: false for an empty address or when its cached
    // file exists; true for an address without a cache path (it is never fetched).
    bool NeedsThumbnail(std::string_view imageUrl);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    using Names = std::unordered_set<std::string, Hash, std::equal_to<>>;

    // The names in a folder of the data directory; none when there is no such folder.
    static std::optional<Names> ReadFolder(const std::string& relativeFolder);

    std::unordered_map<std::string, std::optional<Names>, Hash, std::equal_to<>> folders_;
};
