/*
 * Returns the hex id kept in a file, or makes one and writes it there when the file is absent or
 * its content fails IsId. The caller gets an id even if the write fails, but then the next start
 * will not find it.
 */
#include "KeptRandomId.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

namespace engine {
namespace {

// The match is exact: upper-case digits or a trailing newline count as damage and lead to a new
// id.
bool IsId(const std::string& text, std::size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string NewId(std::size_t length) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device random;
    // Both bounds are included, so each draw picks one of the 16 digits, four random bits; 32
    // digits carry 128.
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    for (std::size_t i = 0; i < length; ++i) id += kHex[digit(random)];
    return id;
}

}  // namespace

std::string KeptRandomId(const std::filesystem::path& file, std::size_t length, std::string_view what) {
    RemoveStaleTemporaryFiles(file);
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        std::string kept = bytes.str();
        if (IsId(kept, length)) return kept;
        log::Warning("the {0} file {1} is damaged; making a new {0}", what, file.string());
    }
    std::string id = NewId(length);
    try {
        // The atomic write creates the file readable and writable by its owner only.
        WriteFileAtomically(file, id);
    } catch (const FileError& error) {
        log::Error("cannot keep the {0}: {1}. The next start makes another one; check the permissions of the "
                   "data directory",
                   what, error.what());
    }
    return id;
}

}  // namespace engine
