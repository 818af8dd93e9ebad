#pragma once
// A content (call or song) as the application keeps it across runs ("save/characterData"
// holds a list).
#include <cstdint>
#include <string>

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

    bool operator==(const CharacterData&) const = default;
};

}  // namespace VxNetwork
