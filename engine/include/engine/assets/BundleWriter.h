#pragma once
// Builds ".movra3d" bundles (the format is in resources/bundles/README.md): assets added one by
// one, or every file of a folder (what the dalbo-bundle tool does). Asset names are lower-cased
// (ASCII letters) and must be relative paths with "/" ("assets/resource_editor/contents/dalbo/
// dalbo_0001.quabe"); each file's kind comes from its extension (Asset.h). Templates are
// checked against the registered component types, pictures and audio are checked to decode,
// so a bundle that packs loads. The file is written atomically.
#include "engine/assets/Asset.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BundleWriter {
public:
    // Adds an asset; false with `error` set (naming the asset) for a bad or duplicate name,
    // an unknown extension or content that does not load as its kind.
    bool Add(std::string_view name, std::vector<std::uint8_t> bytes, std::string& error);
    // Adds the dependency table ("assetbundlemanifest"): bundle name -> direct dependencies.
    // Names are lower-cased.
    bool SetManifest(const std::map<std::string, std::vector<std::string>>& dependencies, std::string& error);

    // Every regular file below `folder` becomes an asset named by its relative path,
    // lower-cased. A "manifest.json" directly in the folder is not an asset: it is the
    // dependency table, {"bundles": {"name": ["dependency", ...]}} (see the README).
    bool AddFolder(const std::filesystem::path& folder, std::string& error);
    // Reads a manifest.json file (the format above) into SetManifest.
    bool AddManifestFile(const std::filesystem::path& file, std::string& error);

    // Writes the bundle; false with `error` naming the file.
    bool Write(const std::filesystem::path& file, std::string& error) const;
    // The bundle's bytes.
    bool WriteToMemory(std::vector<std::uint8_t>& bytes, std::string& error) const;

    std::size_t AssetCount() const { return assets_.size(); }

private:
    struct Entry {
        AssetKind kind;
        std::vector<std::uint8_t> bytes;
    };
    std::map<std::string, Entry, std::less<>> assets_;
};

}  // namespace engine
