#pragma once
// A content (call or song) as the application keeps it across runs ("save/characterData"
// holds a list), and how a server content is taken into it.
#include <cstdint>
#include <string>
#include <string_view>

namespace VxNetwork {

struct Content;
}  // namespace VxNetwork

class ThumbnailCacheSnapshot;

namespace VxNetwork {

struct CharacterData {
    std::string _id;
    std::string _name;
    std::string _test;
    std::string _colorImage;
    std::string _grayImage;
    std::string _file;
    std::int64_t _fileVersion = 0;
    bool _needDownload = false;
    bool _needDownloadContent = false;

    // A content seen for the first time: takes the server's values; thumbnail and package are
    // needed.
    void Copy(const Content& content);
    // A kept content: takes the server's values; the package is needed when the server's
    // fileVersion differs from the kept one, the thumbnail unless the new image address is
    // empty or its cached file exists.
    void Modify(const Content& content);
    // The same, looking the thumbnail up in a merge's snapshot of the cache.
    void Modify(const Content& content, ThumbnailCacheSnapshot& cache);
    // _id equals `id` ignoring ASCII letter case.
    bool IsEqual(std::string_view id) const;

    bool operator==(const CharacterData&) const = default;
};

}  // namespace VxNetwork
