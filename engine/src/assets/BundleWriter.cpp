/*
 * Collects checked assets in memory and packs them into one zip container. Add, SetManifest and
 * the two methods that read from disk fill `assets_`, keyed by asset name; WriteToMemory then
 * derives the index rows from that map and writes index and assets, and Write puts the result on
 * disk. Each step answers false with `error` set at the first failure. The writing methods are
 * const, so a writer can be filled further and written again.
 */
#include "engine/assets/BundleWriter.h"

#include "AssetDecode.h"
#include "BundleFormat.h"
#include "core/RelativePath.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Text.h"

#include <zip.h>

#include <algorithm>
#include <fstream>

namespace engine {
namespace {

constexpr std::string_view kManifestFile = "manifest.json";

bool ReadFile(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = file.string() + ": reading failed";
        return false;
    }
    return true;
}

// Pictures, music and movies are compressed already; deflating them again costs time for
// nothing.
bool IsStored(AssetKind kind) {
    return kind == AssetKind::Texture || kind == AssetKind::Music || kind == AssetKind::Movie;
}

// Bundles from the same folder are the same bytes: every entry gets this time.
constexpr time_t kEntryTime = 1577836800;  // 2020-01-01

std::string ZipError(zip_t* archive) { return zip_strerror(archive); }

}  // namespace

// Nothing is stored until every check has passed, so a refused asset leaves the writer as it was.
// "UI/Icon.PNG" is checked and stored as "ui/icon.png".
bool BundleWriter::Add(std::string_view name, std::vector<std::uint8_t> bytes, std::string& error) {
    std::string lower = text::ToLower(name);
    // The manifest's name is reserved for SetManifest, which stores its entry without passing
    // through here.
    if (!IsPlainRelativePath(lower) || lower == AssetBundle::kManifestAssetName) {
        error = "\"" + std::string(name) + "\" is not an asset name: names are relative paths with \"/\", without \"..\"";
        return false;
    }
    std::optional<AssetKind> kind = KindFromExtension(lower);
    if (!kind) {
        error = "\"" + std::string(name) +
                "\" has no asset extension (.quabe template, .mat material, .movra scene, .bytes table, .anim clip, "
                ".controller animator, .ogg music, .wav sound, .mp4 movie, .png or .exr texture)";
        return false;
    }
    if (assets_.contains(lower)) {
        error = "\"" + std::string(name) + "\" is packed twice (asset names are lower-cased: \"" + lower + "\")";
        return false;
    }
    // Decoding is only a test that the bytes load as this kind: `bytes` is passed as a copy, the
    // decoded object is dropped, and the original bytes are what gets packed.
    AssetResult checked = DecodeAsset(lower, *kind, bytes, "", false);
    if (!checked) {
        error = checked.error;
        return false;
    }
    assets_.emplace(std::move(lower), Entry{*kind, std::move(bytes)});
    return true;
}

bool BundleWriter::SetManifest(const std::map<std::string, std::vector<std::string>>& dependencies, std::string& error) {
    std::map<std::string, std::vector<std::string>, std::less<>> table;
    for (const auto& [bundle, names] : dependencies) {
        if (bundle.empty()) {
            error = "the manifest names a bundle without a name";
            return false;
        }
        // Names that differ only in case share one entry, and their lists are joined: "A" with
        // ["x"] and "a" with ["y"] become "a" with ["x", "y"].
        std::vector<std::string>& lowered = table[text::ToLower(bundle)];
        for (const std::string& name : names) {
            if (name.empty()) {
                error = "the manifest's bundle \"" + bundle + "\" lists an empty dependency name";
                return false;
            }
            lowered.push_back(text::ToLower(name));
        }
    }
    std::string text = WriteBundleManifest(BundleManifest(std::move(table)));
    // Replaces a manifest set earlier, unlike Add, which refuses a repeated name. The table is
    // complete by now, so a rejected call leaves the earlier manifest in place.
    assets_.insert_or_assign(std::string(AssetBundle::kManifestAssetName),
                             Entry{AssetKind::Manifest, std::vector<std::uint8_t>(text.begin(), text.end())});
    return true;
}

bool BundleWriter::AddManifestFile(const std::filesystem::path& file, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFile(file, bytes, error)) return false;
    auto manifest = ParseBundleManifest(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
    if (!manifest) {
        error = file.string() + ": " + error;
        return false;
    }
    std::map<std::string, std::vector<std::string>> table(manifest->Table().begin(), manifest->Table().end());
    if (!SetManifest(table, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

bool BundleWriter::AddFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        error = folder.string() + ": not a folder";
        return false;
    }
    std::vector<std::filesystem::path> files;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec); !ec && it != std::filesystem::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    if (ec) {
        error = folder.string() + ": listing the folder failed (" + ec.message() + ")";
        return false;
    }
    // Directory listing order is unspecified; sorting makes the file that fails first the same on
    // each run.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        const std::string relative = file.lexically_relative(folder).generic_string();
        // Only a manifest directly in the folder counts: the path compared is relative, so
        // "sub/manifest.json" goes to Add like other files. A failure part way leaves the files
        // before it in the writer.
        if (relative == kManifestFile) {
            if (!AddManifestFile(file, error)) return false;
            continue;
        }
        std::vector<std::uint8_t> bytes;
        if (!ReadFile(file, bytes, error)) return false;
        if (!Add(relative, std::move(bytes), error)) {
            error = file.string() + ": " + error;
            return false;
        }
    }
    return true;
}

bool BundleWriter::WriteToMemory(std::vector<std::uint8_t>& bytes, std::string& error) const {
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &zipError);
    if (!target) {
        error = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return false;
    }
    // Opening hands a reference to the archive, and closing or discarding the archive releases it.
    // The extra one keeps the buffer alive so it can be read back after zip_close.
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &zipError);
    if (!archive) {
        error = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        zip_source_free(target);
        return false;
    }
    zip_error_fini(&zipError);

    std::vector<BundleIndexEntry> rows;
    for (const auto& [name, entry] : assets_) rows.push_back({name, entry.kind, BundleEntryName(name)});
    const std::string index = WriteBundleIndex(rows);

    auto add = [&](const std::string& entryName, const void* data, std::size_t size, bool stored) {
        // The last argument 0 means libzip does not free the data and reads it in place, so
        // `index` and the entries in `assets_` must stay unchanged until zip_close, which is when
        // they are read and compressed.
        zip_source_t* source = zip_source_buffer(archive, data, size, 0);
        zip_int64_t at = source ? zip_file_add(archive, entryName.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (at < 0) {
            // zip_file_add takes over the source only when it succeeds; after a failure it is
            // still ours to free.
            if (source) zip_source_free(source);
            return false;
        }
        zip_uint64_t index = static_cast<zip_uint64_t>(at);
        return zip_set_file_compression(archive, index, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9) == 0 &&
               zip_file_set_mtime(archive, index, kEntryTime, 0) == 0;
    };
    bool ok = add(std::string(kBundleIndexEntry), index.data(), index.size(), false);
    for (const BundleIndexEntry& row : rows) {
        if (!ok) break;
        const Entry& entry = assets_.find(row.name)->second;
        ok = add(row.entry, entry.bytes.data(), entry.bytes.size(), IsStored(entry.kind));
    }
    if (!ok) {
        error = ZipError(archive);
        zip_discard(archive);
        zip_source_free(target);
        return false;
    }
    if (zip_close(archive) != 0) {
        error = ZipError(archive);
        // A failed zip_close leaves the archive open, so it still has to be discarded, and only
        // after its message has been copied, since that text belongs to the archive.
        zip_discard(archive);
        zip_source_free(target);
        return false;
    }
    bool read = zip_source_open(target) == 0;
    if (read) {
        // The buffer's length is found by seeking to its end; `bytes` is then sized to it, and a
        // short read counts as failure.
        zip_source_seek(target, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(target);
        zip_source_seek(target, 0, SEEK_SET);
        bytes.assign(size > 0 ? static_cast<std::size_t>(size) : 0, 0);
        read = size >= 0 && zip_source_read(target, bytes.data(), bytes.size()) == size;
        zip_source_close(target);
    }
    if (!read) error = "reading the written bundle back failed";
    zip_source_free(target);
    return read;
}

// The whole bundle is built in memory before the file is touched, so a packing error leaves an
// existing file as it was. FileError is caught here, keeping to the bool and `error` convention.
bool BundleWriter::Write(const std::filesystem::path& file, std::string& error) const {
    std::vector<std::uint8_t> bytes;
    if (!WriteToMemory(bytes, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    try {
        WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const FileError& failure) {
        error = failure.what();
        return false;
    }
    return true;
}

}  // namespace engine
