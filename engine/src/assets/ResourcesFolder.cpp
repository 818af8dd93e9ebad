/*
 * Loads assets from loose files in a folder, given a path without extension and a type.
 * State::Find tries the extensions that fit the type and gives an object still in use, a file to
 * read, or an error; State::Complete decodes the file's bytes and remembers the object. Load runs
 * these steps at once, while LoadAsync hands them as callbacks to StartSliceLoad, with
 * FileSliceReader reading the file in pieces. The callbacks share the State, so a running load
 * does not depend on the ResourcesFolder staying alive.
 */
#include "engine/assets/ResourcesFolder.h"

#include "AssetDecode.h"
#include "AsyncSteps.h"
#include "core/RelativePath.h"
#include "engine/assets/AssetObject.h"
#include "engine/core/Log.h"

#include <array>
#include <fstream>
#include <map>
#include <span>

namespace engine {
namespace {

struct Extension {
    std::string_view extension;
    AssetKind kind;
};

// In the order they are tried; Any tries the whole table.
constexpr std::array<Extension, 11> kExtensions{{
    {".json", AssetKind::Template},
    {".png", AssetKind::Texture},
    {".jpg", AssetKind::Texture},
    {".wav", AssetKind::Sound},
    {".ogg", AssetKind::Music},
    {".bytes", AssetKind::Table},
    {".txt", AssetKind::Table},
    {".json", AssetKind::Table},
    {".mat", AssetKind::Material},
    {".anim", AssetKind::AnimationClip},
    {".controller", AssetKind::AnimatorController},
}};

struct Found {
    std::filesystem::path file;
    AssetKind kind;
};

// The length of bytes_ doubles as the progress, so there is no separate counter to keep in step.
class FileSliceReader : public SliceReader {
public:
    // Reserving the full size keeps the growing buffer from being reallocated and copied at each
    // slice.
    FileSliceReader(std::ifstream in, std::uint64_t size) : in_(std::move(in)), size_(size) { bytes_.reserve(size); }
    std::uint64_t Size() const override { return size_; }
    std::uint64_t Done() const override { return bytes_.size(); }
    bool ReadSome(std::size_t count, std::string& error) override {
        const std::size_t start = bytes_.size();
        // The last slice is cut to what is left: a file of 10 bytes read by 4 gives 4, 4 and 2.
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - start));
        bytes_.resize(start + wanted);
        in_.read(reinterpret_cast<char*>(bytes_.data() + start), static_cast<std::streamsize>(wanted));
        if (static_cast<std::size_t>(in_.gcount()) != wanted) {
            error = "the file ended early or could not be read";
            return false;
        }
        return true;
    }
    // Moves the bytes out, so Done() no longer tells the progress afterwards.
    std::vector<std::uint8_t> Take() override { return std::move(bytes_); }

private:
    std::ifstream in_;
    std::uint64_t size_;
    std::vector<std::uint8_t> bytes_;
};

// Does not own the folder; SetBuiltinResourcesFolder keeps the owner.
ResourcesFolder* builtin = nullptr;

}  // namespace

struct ResourcesFolder::State {
    std::filesystem::path folder;
    // Weak pointers let unused assets go. An expired entry stays in the map until the same file is
    // loaded again and replaces it.
    std::map<std::string, std::weak_ptr<AssetObject>, std::less<>> loaded;  // by file and kind

    std::string Where(std::string_view path, AssetType type) const {
        return folder.string() + ": the resource \"" + std::string(path) + "\" (" + std::string(TypeName(type)) + ")";
    }

    // The file for the path and type, the outcome at once (an error, an object loaded before).
    std::variant<Found, AssetResult> Find(std::string_view path, AssetType type) const {
        if (!IsPlainRelativePath(path))
            return AssetResult{{}, Where(path, type) + " is not a relative resource path (paths look like \"UI/Sprites/icon_call\")"};
        std::string tried;
        // The first row that yields something wins, so a .png hides a .jpg of the same path. Each
        // row asks the loaded objects before the disk, so a .png added later is chosen even while
        // the .jpg is still loaded.
        for (const Extension& row : kExtensions) {
            if (!KindMatches(row.kind, type)) continue;
            std::filesystem::path file = folder / (std::string(path) + std::string(row.extension));
            // The kind is part of the key because .json stands in the table twice, and one file
            // can be loaded both as a template and as a table.
            const std::string key = std::string(path) + std::string(row.extension) + "#" + std::string(KindName(row.kind));
            // An object that is held but no longer alive counts as not loaded. A live one is
            // returned without looking at the disk, so a changed file is not noticed while its
            // object is in use.
            if (auto kept = loaded.find(key); kept != loaded.end())
                if (auto object = kept->second.lock(); object && object->IsAlive())
                    return AssetResult{MakeAsset(std::string(path), row.kind, object), {}};
            std::error_code ec;
            if (std::filesystem::is_regular_file(file, ec)) return Found{std::move(file), row.kind};
            // Lists .json once although two rows can try it.
            if (tried.find(std::string(row.extension) + ",") == std::string::npos) tried += std::string(row.extension) + ", ";
        }
        if (tried.size() >= 2) tried.resize(tried.size() - 2);
        return AssetResult{{}, Where(path, type) + " does not exist (looked for the extensions " + tried + ")"};
    }

    // Stores the object under the key Find looks up: the file's extension is the one Find
    // appended. A failed decode is not remembered, so the next load tries again.
    AssetResult Complete(std::string_view path, const Found& found, std::vector<std::uint8_t> bytes) {
        AssetResult result = DecodeAsset(std::string(path), found.kind, std::move(bytes), folder.string(), false);
        if (result)
            loaded[std::string(path) + found.file.extension().string() + "#" + std::string(KindName(found.kind))] =
                HeldObject(result.asset);
        return result;
    }

};

namespace {

std::string ReadError(const Found& found, const std::string& error) {
    return found.file.string() + ": reading the resource failed (" + error + ")";
}

}  // namespace

ResourcesFolder::ResourcesFolder(std::filesystem::path folder)
    : folder_(std::move(folder)), state_(std::make_shared<State>(State{folder_, {}})) {}

ResourcesFolder::~ResourcesFolder() = default;

AssetResult ResourcesFolder::Load(std::string_view path, AssetType type) {
    auto found = state_->Find(path, type);
    // Every way out passes through here, so an error is both logged and returned.
    auto logged = [](AssetResult result) {
        if (!result.error.empty()) log::Error("{0}", result.error);
        return result;
    };
    if (auto* result = std::get_if<AssetResult>(&found)) return logged(std::move(*result));
    const Found& file = std::get<Found>(found);
    std::ifstream in(file.file, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that could not be opened has the fail bit without the end-of-file bit and is caught
    // here.
    if (!in.good() && !in.eof()) return logged({{}, ReadError(file, "the file could not be read")});
    return logged(state_->Complete(path, file, std::move(bytes)));
}

std::shared_ptr<AssetLoadOperation> ResourcesFolder::LoadAsync(std::string_view path, AssetType type) {
    // Filled in by start and read by describeReadError and finish, so start has to run first.
    auto found = std::make_shared<Found>();
    std::string name(path);
    SliceLoad load;
    std::shared_ptr<State> state = state_;
    // The search waits until start runs. The callback holds its own copy of the name, since the
    // caller's string behind path may be gone by then.
    load.start = [state, found, name, type]() -> std::variant<std::unique_ptr<SliceReader>, AssetResult> {
        auto located = state->Find(name, type);
        // A live object or an error ends the load here without a reader.
        if (auto* result = std::get_if<AssetResult>(&located)) return std::move(*result);
        *found = std::get<Found>(located);
        std::error_code ec;
        const std::uint64_t size = std::filesystem::file_size(found->file, ec);
        std::ifstream in(found->file, std::ios::binary);
        if (ec || !in) return AssetResult{{}, ReadError(*found, "the file could not be opened")};
        return std::make_unique<FileSliceReader>(std::move(in), size);
    };
    load.check = []() { return std::string(); };
    load.describeReadError = [found](const std::string& error) { return ReadError(*found, error); };
    load.finish = [state, found, name](std::vector<std::uint8_t> bytes) {
        return state->Complete(name, *found, std::move(bytes));
    };
    // The callbacks have copied the name by now, so it can be moved.
    return StartSliceLoad(std::move(name), std::move(load));
}

void SetBuiltinResourcesFolder(const std::filesystem::path& folder) {
    static std::unique_ptr<ResourcesFolder> kept;
    // Replacing the folder destroys the one before, so pointers obtained earlier from
    // BuiltinResources() must not be used afterwards.
    kept = std::make_unique<ResourcesFolder>(folder);
    builtin = kept.get();
}

// Null until SetBuiltinResourcesFolder has been called.
ResourcesFolder* BuiltinResources() { return builtin; }

}  // namespace engine
