/*
 * Converts between a bundle's JSON texts and the engine's structs, and turns a reference path into
 * the asset names to look for. Parsing goes from text to a JSON document without exceptions, then
 * through field checks that stop at the first fault and report it in `error`. Writing builds the
 * same layout back, so a written index or manifest has the shape its parser expects. The functions
 * share no state.
 */
#include "BundleFormat.h"

#include "engine/core/Text.h"

#include <span>

#include <nlohmann/json.hpp>

#include <set>

namespace engine {

using Json = nlohmann::json;

// The prefix keeps assets apart from the index, which sits at the top of the zip as
// kBundleIndexEntry: "ui/a.png" is stored as "data/ui/a.png".
std::string BundleEntryName(std::string_view assetName) { return "data/" + std::string(assetName); }

bool ParseBundleIndex(std::string_view text, std::vector<BundleIndexEntry>& out, std::string& error) {
    // With exceptions turned off, malformed text comes back as a discarded value, so bad syntax
    // takes the same error path as a wrong top-level type.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "its index is not a JSON object";
        return false;
    }
    const auto format = json.find("format");
    const auto version = json.find("version");
    if (format == json.end() || *format != kBundleFormatName) {
        error = "its index does not say \"format\": \"movra3d\"";
        return false;
    }
    // A version written as 1.0 would compare equal to 1, so the integer test is what refuses it.
    if (version == json.end() || !version->is_number_integer() || *version != kBundleFormatVersion) {
        error = "its format version is not " + std::to_string(kBundleFormatVersion) +
                " (made by another version of the bundle tool; pack it again)";
        return false;
    }
    const auto assets = json.find("assets");
    if (assets == json.end() || !assets->is_array()) {
        error = "its index has no \"assets\" list";
        return false;
    }
    std::set<std::string, std::less<>> names;
    // Cleared only once the header checks have passed: a wrong format leaves `out` as it was,
    // while a bad row 2 leaves rows 0 and 1 in it, so callers must go by the return value.
    out.clear();
    for (std::size_t i = 0; i < assets->size(); ++i) {
        const Json& row = (*assets)[i];
        const std::string where = "index row " + std::to_string(i);
        if (!row.is_object() || !row.contains("name") || !row["name"].is_string() || !row.contains("kind") ||
            !row["kind"].is_string() || !row.contains("entry") || !row["entry"].is_string()) {
            error = where + " lacks a text \"name\", \"kind\" or \"entry\"";
            return false;
        }
        BundleIndexEntry entry{row["name"].get<std::string>(), AssetKind::Table, row["entry"].get<std::string>()};
        std::optional<AssetKind> kind = KindFromName(row["kind"].get<std::string>());
        if (!kind) {
            error = where + " (\"" + entry.name + "\") has the unknown kind \"" + row["kind"].get<std::string>() + "\"";
            return false;
        }
        entry.kind = *kind;
        // insert reports false for a name already seen; the comparison is exact, so names
        // differing in case count as different.
        if (entry.name.empty() || !names.insert(entry.name).second) {
            error = where + " repeats the asset name \"" + entry.name + "\" or has none";
            return false;
        }
        out.push_back(std::move(entry));
    }
    return true;
}

std::string WriteBundleIndex(const std::vector<BundleIndexEntry>& entries) {
    Json assets = Json::array();
    for (const BundleIndexEntry& entry : entries)
        assets.push_back({{"name", entry.name}, {"kind", KindName(entry.kind)}, {"entry", entry.entry}});
    Json json{{"format", kBundleFormatName}, {"version", kBundleFormatVersion}, {"assets", std::move(assets)}};
    return json.dump(1);
}

std::shared_ptr<const BundleManifest> ParseBundleManifest(std::string_view text, std::string& error) {
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "the manifest is not a JSON object";
        return nullptr;
    }
    const auto bundles = json.find("bundles");
    if (bundles == json.end() || !bundles->is_object()) {
        error = "the manifest has no \"bundles\" object (bundle name -> list of dependency names)";
        return nullptr;
    }
    std::map<std::string, std::vector<std::string>, std::less<>> table;
    for (const auto& [name, dependencies] : bundles->items()) {
        if (!dependencies.is_array()) {
            error = "the manifest's entry \"" + name + "\" is not a list of bundle names";
            return nullptr;
        }
        // operator[] creates the entry before its list is read, so a bundle with an empty list
        // still appears in the table. Order and repeats of the dependencies are kept.
        std::vector<std::string>& names = table[name];
        for (const Json& dependency : dependencies) {
            if (!dependency.is_string() || dependency.get<std::string>().empty()) {
                error = "the manifest's entry \"" + name + "\" lists something that is not a bundle name";
                return nullptr;
            }
            names.push_back(dependency.get<std::string>());
        }
    }
    return std::make_shared<const BundleManifest>(std::move(table));
}

std::string WriteBundleManifest(const BundleManifest& manifest) {
    Json bundles = Json::object();
    // An empty dependency list is written as [], so that bundle survives a round trip through
    // ParseBundleManifest.
    for (const auto& [name, dependencies] : manifest.Table()) bundles[name] = dependencies;
    return Json{{"bundles", std::move(bundles)}}.dump(1);
}

// Only builds candidates, without checking that one exists. "UI/Icon" as a Texture gives
// "assets/resource_editor/ui/icon.png", then the same with ".exr"; Any gives all 11 extensions,
// templates first; Manifest gives an empty list.
std::vector<std::string> BundleAssetNames(std::string_view referencePath, AssetType type) {
    static constexpr std::string_view kTemplate[] = {".quabe", ".movra"};
    static constexpr std::string_view kTexture[] = {".png", ".exr"};
    static constexpr std::string_view kAudio[] = {".wav", ".ogg"};
    static constexpr std::string_view kText[] = {".anim", ".bytes", ".mat", ".controller", ".mp4"};
    std::vector<std::string_view> extensions;
    auto add = [&](std::span<const std::string_view> list) { extensions.insert(extensions.end(), list.begin(), list.end()); };
    switch (type) {
        case AssetType::Template: add(kTemplate); break;
        case AssetType::Texture: add(kTexture); break;
        case AssetType::AudioClip: add(kAudio); break;
        case AssetType::Text: add(kText); break;
        case AssetType::Manifest: break;
        case AssetType::Any: add(kTemplate); add(kTexture); add(kAudio); add(kText); break;
    }
    const std::string base = "assets/resource_editor/" + text::ToLower(referencePath);
    std::vector<std::string> names;
    for (std::string_view extension : extensions) names.push_back(base + std::string(extension));
    return names;
}

}  // namespace engine
