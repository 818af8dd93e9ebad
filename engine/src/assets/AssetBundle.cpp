/*
 * Opens asset bundles, which are zip containers with an index entry, and loads single assets from
 * them at once or in slices. Opening reads the index into a BundleState that the bundle and its
 * running loads share; both ways of loading go through its Check first and its Complete last. The
 * state refers weakly to the objects it loaded, so a live one is handed out again instead of being
 * read twice. Unloading drops the archive, and later loads test for that null pointer.
 */
#include "engine/assets/AssetBundle.h"

#include "AssetDecode.h"
#include "AsyncSteps.h"
#include "BundleFormat.h"
#include "ZipEntryReader.h"
#include "engine/assets/AssetObject.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Log.h"

#include <map>

namespace engine {
namespace {

// The index entry must stay small: it is read whole when a bundle opens.
constexpr std::uint64_t kMaxIndexBytes = std::uint64_t{16} << 20;

// Held weakly, so the bundle does not keep its assets alive: once the last owner lets go, the next
// load reads and decodes the entry again.
struct Loaded {
    AssetKind kind;
    std::weak_ptr<AssetObject> object;
};

// Logs at once, unlike Failed below, whose errors are logged only where Logged wraps them.
BundleResult Fail(std::string error) {
    log::Error("{0}", error);
    return {nullptr, std::move(error)};
}

AssetResult Failed(std::string error) { return {{}, std::move(error)}; }

// The entry's declared size; 0 when its record cannot be read (reading it then fails).
std::uint64_t EntrySize(const ZipArchive& zip, std::uint64_t index) {
    ZipEntryInfo info;
    std::string ignored;
    return zip.Stat(index, info, ignored) ? info.size : 0;
}

AssetResult Logged(AssetResult result) {
    if (!result.error.empty()) log::Error("{0}", result.error);
    return result;
}

}  // namespace

// What a bundle and its running loads share. `zip` is null once the bundle is unloaded.
struct BundleState : std::enable_shared_from_this<BundleState> {
    std::string name;
    std::string origin;
    std::shared_ptr<ZipArchive> zip;
    std::vector<BundleAssetInfo> assets;
    std::vector<std::uint64_t> entries;  // the zip entry of each asset, parallel to `assets`
    std::map<std::string, std::size_t, std::less<>> byName;
    std::map<std::string, Loaded, std::less<>> loaded;
    // Held strongly, unlike the objects in `loaded`, so one decoded manifest serves later loads
    // while the archive is open.
    std::shared_ptr<const BundleManifest> manifest;

    std::string Unloaded(std::string_view asset) const {
        return origin + ": the bundle was unloaded; the asset \"" + std::string(asset) + "\" cannot be loaded from it";
    }

    // The outcome that needs no reading (an error or an asset loaded before), or the asset's
    // place in the index.
    std::variant<std::size_t, AssetResult> Check(std::string_view name, AssetType type) const {
        // The order matters: an unloaded bundle refuses even assets that are still alive, and the
        // type is tested before the caches, so a texture already loaded still fails when asked for
        // as Text.
        if (!zip) return Failed(Unloaded(name));
        auto found = byName.find(name);
        if (found == byName.end())
            return Failed(origin + ": no asset \"" + std::string(name) + "\" in the bundle; its assets are listed by \"dalbo-bundle list\"");
        const BundleAssetInfo& info = assets[found->second];
        if (!KindMatches(info.kind, type))
            return Failed(origin + ": the asset \"" + info.name + "\" is a " + std::string(KindName(info.kind)) +
                          " and loads as a " + std::string(TypeName(TypeOfKind(info.kind))) + ", not as a " +
                          std::string(TypeName(type)));
        if (info.kind == AssetKind::Manifest && manifest) return AssetResult{Asset(info.name, info.kind, manifest), {}};
        // An expired reference and an object that was invalidated while somebody still holds it
        // both count as not loaded, and the entry is read anew.
        if (auto kept = loaded.find(info.name); kept != loaded.end())
            if (auto object = kept->second.object.lock(); object && object->IsAlive())
                return AssetResult{MakeAsset(info.name, info.kind, object), {}};
        return found->second;
    }

    std::string ReadError(std::string_view asset, const std::string& error) const {
        return origin + ": reading the asset \"" + std::string(asset) + "\" failed (" + error +
               "); the bundle file is damaged, download it again";
    }

    // Loads now (logged when it fails).
    AssetResult LoadNow(std::string_view assetName, AssetType type) {
        auto checked = Check(assetName, type);
        if (auto* result = std::get_if<AssetResult>(&checked)) return Logged(std::move(*result));
        const std::size_t index = std::get<std::size_t>(checked);
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!ReadZipEntry(zip, entries[index], bytes, error)) return Logged(Failed(ReadError(assetName, error)));
        return Logged(Complete(index, std::move(bytes)));
    }

    // A template's asset reference: the first of the names it may have here that exists.
    AssetResult Resolve(std::string_view path, AssetType type) {
        if (!zip) return Failed(Unloaded(path));
        // Only names missing from the index are passed over. The first candidate present is final:
        // if it is of the wrong kind or fails to decode, its error is returned and the remaining
        // ones are not tried.
        for (const std::string& candidate : BundleAssetNames(path, type))
            if (byName.contains(candidate)) return LoadNow(candidate, type);
        return Failed(origin + ": no " + std::string(TypeName(type)) + " \"" + std::string(path) + "\" in the bundle");
    }

    // Shared ending of both ways of loading: decodes the bytes, then records the object so that
    // Check can find it. A failed decode records nothing, so the next request tries again.
    AssetResult Complete(std::size_t index, std::vector<std::uint8_t> bytes) {
        const BundleAssetInfo& info = assets[index];
        AssetResult result = DecodeAsset(info.name, info.kind, std::move(bytes), origin, true);
        if (!result) return result;
        // A template looks up the assets it refers to through this resolver, possibly long after
        // its own load. The weak pointer keeps the template from prolonging the life of the
        // bundle's state.
        if (auto templateAsset = result.asset.As<TemplateAsset>())
            templateAsset->SetAssetResolver([self = weak_from_this()](std::string_view path, AssetType type) {
                if (auto state = self.lock()) return state->Resolve(path, type);
                return AssetResult{{}, "the bundle of this template is gone"};
            });
        if (auto manifestHeld = result.asset.As<const BundleManifest>()) manifest = manifestHeld;
        else loaded[info.name] = Loaded{info.kind, HeldObject(result.asset)};
        return result;
    }
};

struct AssetBundle::Impl {
    std::shared_ptr<BundleState> state;
};

struct AssetBundleAccess {
    // Reads the index of an opened container; `origin` names it in messages.
    static BundleResult Open(std::shared_ptr<ZipArchive> zip, std::string name, std::string origin) {
        auto fail = [&](const std::string& why) { return Fail(origin + ": not a bundle: " + why + "; pack it again with dalbo-bundle"); };
        std::optional<std::uint64_t> indexEntry = zip->Locate(kBundleIndexEntry);
        if (!indexEntry) return fail("it has no index \"" + std::string(kBundleIndexEntry) + "\"");
        // Checked before reading, since the whole entry goes into memory: 16 << 20 allows up to
        // 16777216 bytes. An unreadable record counts as size 0 and passes here; the read below
        // then reports it.
        if (EntrySize(*zip, *indexEntry) > kMaxIndexBytes) return fail("its index is too large");
        std::vector<std::uint8_t> text;
        std::string error;
        if (!ReadZipEntry(zip, *indexEntry, text, error))
            return Fail(origin + ": reading the bundle's index failed (" + error + "); the file is damaged, download it again");
        std::vector<BundleIndexEntry> rows;
        if (!ParseBundleIndex(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), rows, error))
            return fail(error);

        auto state = std::make_shared<BundleState>();
        state->name = std::move(name);
        // Copied, not moved: `fail` refers to `origin` and may still be called in the loop.
        state->origin = origin;
        for (BundleIndexEntry& row : rows) {
            std::optional<std::uint64_t> entry = zip->Locate(row.entry);
            // Each row must point at an entry that exists, and not at the index itself; one bad
            // row rejects the whole bundle rather than leaving an asset that fails later.
            if (!entry || row.entry == kBundleIndexEntry)
                return fail("the asset \"" + row.name + "\" has no data entry \"" + row.entry + "\"");
            // The position is taken before the push, so the first row maps to 0. The name is
            // copied here because the next statement moves it away. Should a name occur twice,
            // emplace keeps the first row.
            state->byName.emplace(row.name, state->assets.size());
            state->assets.push_back({std::move(row.name), row.kind, EntrySize(*zip, *entry)});
            state->entries.push_back(*entry);
        }
        state->zip = std::move(zip);
        auto impl = std::make_unique<AssetBundle::Impl>();
        impl->state = std::move(state);
        return {std::shared_ptr<AssetBundle>(new AssetBundle(std::move(impl))), {}};
    }

    static BundleResult OpenFile(const std::filesystem::path& file) {
        ZipOpenError error;
        std::shared_ptr<ZipArchive> zip = ZipArchive::OpenFile(file, error);
        if (!zip) {
            // Told apart by the exact wording of the reason, so this text has to match
            // ZipArchive's for a missing file to get its own advice.
            const bool missing = !error.damaged && error.reason == "the file does not exist";
            return Fail(file.string() + ": cannot open the bundle: " + error.reason +
                        (missing ? "; check that the content was downloaded" : "; the file is damaged, download it again"));
        }
        return Open(std::move(zip), file.filename().string(), file.string());
    }

    static BundleResult OpenMemory(std::vector<std::uint8_t> bytes, std::string origin) {
        ZipOpenError error;
        std::shared_ptr<ZipArchive> zip = ZipArchive::OpenMemory(std::move(bytes), error);
        if (!zip) return Fail(origin + ": cannot open the bundle: " + error.reason + "; the data is damaged, download it again");
        std::string name = origin;
        return Open(std::move(zip), std::move(name), std::move(origin));
    }

    // Returns at once; the opening itself, index included, runs in one go in a later frame. The
    // step holds the operation weakly, so if the caller drops it before then, nothing is opened.
    static std::shared_ptr<BundleOpenOperation> Later(std::function<BundleResult()> open) {
        auto operation = std::make_shared<BundleOpenOperation>();
        RunInLaterFrames([weak = std::weak_ptr<BundleOpenOperation>(operation), open = std::move(open)]() {
            if (auto operation = weak.lock()) {
                BundleResult result = open();
                AssetOperationAccess::Finish(*operation, std::move(result.bundle), std::move(result.error));
            }
            return true;
        });
        return operation;
    }
};

AssetBundle::AssetBundle(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Objects already loaded are not invalidated; running loads keep the state through their own
// pointer and find its archive gone.
AssetBundle::~AssetBundle() { Unload(false); }

BundleResult AssetBundle::LoadFromFile(const std::filesystem::path& file) { return AssetBundleAccess::OpenFile(file); }

std::shared_ptr<BundleOpenOperation> AssetBundle::LoadFromFileAsync(const std::filesystem::path& file) {
    return AssetBundleAccess::Later([file]() { return AssetBundleAccess::OpenFile(file); });
}

BundleResult AssetBundle::LoadFromMemory(std::vector<std::uint8_t> bytes, std::string origin) {
    return AssetBundleAccess::OpenMemory(std::move(bytes), std::move(origin));
}

std::shared_ptr<BundleOpenOperation> AssetBundle::LoadFromMemoryAsync(std::vector<std::uint8_t> bytes, std::string origin) {
    // The lambda is not mutable, so a vector captured by value could not be moved out; through the
    // shared pointer the bytes are passed on without a copy.
    auto kept = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
    return AssetBundleAccess::Later(
        [kept, origin = std::move(origin)]() { return AssetBundleAccess::OpenMemory(std::move(*kept), origin); });
}

const std::string& AssetBundle::Name() const { return impl_->state->name; }
const std::string& AssetBundle::Origin() const { return impl_->state->origin; }
bool AssetBundle::IsLoaded() const { return impl_->state->zip != nullptr; }

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const BundleAssetInfo& info : impl_->state->assets) names.push_back(info.name);
    return names;
}

const std::vector<BundleAssetInfo>& AssetBundle::Assets() const { return impl_->state->assets; }

// Answers from the index alone, which Unload leaves in place, so it works on an unloaded bundle
// too.
std::optional<BundleAssetInfo> AssetBundle::FindAsset(std::string_view name) const {
    auto found = impl_->state->byName.find(name);
    if (found == impl_->state->byName.end()) return std::nullopt;
    return impl_->state->assets[found->second];
}

AssetResult AssetBundle::LoadAsset(std::string_view name, AssetType type) {
    return impl_->state->LoadNow(name, type);
}

std::shared_ptr<AssetLoadOperation> AssetBundle::LoadAssetAsync(std::string_view name, AssetType type) {
    std::shared_ptr<BundleState> state = impl_->state;
    // Filled by `start` and read by `finish`: the position is known only once Check has run, which
    // happens when `start` is called, not here.
    auto index = std::make_shared<std::size_t>(0);
    std::string assetName(name);
    SliceLoad load;
    load.start = [state, index, assetName, type]() -> std::variant<std::unique_ptr<SliceReader>, AssetResult> {
        auto checked = state->Check(assetName, type);
        if (auto* result = std::get_if<AssetResult>(&checked)) return std::move(*result);
        *index = std::get<std::size_t>(checked);
        std::string error;
        std::unique_ptr<SliceReader> reader = OpenZipEntry(state->zip, state->entries[*index], error);
        if (!reader) return Failed(state->ReadError(assetName, error));
        return reader;
    };
    // An empty string stands for no objection; after an Unload this gives the unloaded error,
    // although the captured state still exists.
    load.check = [state, assetName]() { return state->zip ? std::string() : state->Unloaded(assetName); };
    load.describeReadError = [state, assetName](const std::string& error) { return state->ReadError(assetName, error); };
    load.finish = [state, index](std::vector<std::uint8_t> bytes) { return state->Complete(*index, std::move(bytes)); };
    return StartSliceLoad(std::move(assetName), std::move(load));
}

std::shared_ptr<const BundleManifest> AssetBundle::LoadManifest() {
    return LoadAsset(kManifestAssetName, AssetType::Manifest).asset.As<const BundleManifest>();
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    BundleState& state = *impl_->state;
    // A second call does nothing, so Unload(true) after Unload(false) no longer reaches the
    // objects: their references were cleared the first time.
    if (!state.zip) return;
    state.zip.reset();
    if (unloadAllLoadedObjects)
        for (auto& [name, loaded] : state.loaded)
            if (auto object = loaded.object.lock()) object->Invalidate();
    state.loaded.clear();
}

}  // namespace engine
