/*
 * Makes the assets of a call or a background as named byte entries and packs such entries into
 * bundle bytes. For a call the voice is made first, and the camera cues, the clip and the reported
 * length follow from it. The Make functions only return lists, PackBundle turns a list into a
 * bundle, and PackManifest builds the separate bundle that names the others. A failure while
 * packing is thrown as a std::runtime_error.
 */
#include "CallContent.h"

#include "CameraCues.h"
#include "CharacterArt.h"
#include "CharacterClip.h"
#include "CharacterLayout.h"
#include "CharacterTemplate.h"
#include "ContentPaths.h"
#include "Png.h"
#include "Scenery.h"
#include "core/Build.h"

#include "engine/assets/BundleWriter.h"

#include <map>
#include <stdexcept>

namespace contentkit {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

CallAssets MakeCallAssets(const CallPlan& call, std::uint64_t seed, VoiceSource voiceSource,
                          const std::filesystem::path& scratch) {
    // The label contains the call's id, so calls made from one seed are still told apart.
    Random random(seed, "call " + call.id);
    const std::string assetPath = CallAssetPath(call.id);
    // Names a part below the call's own path, so the parts of different calls do not share a name.
    auto named = [&](const char* part, const char* extension) { return AssetName(assetPath + "/" + part, extension); };

    const Pcm voice = MakeVoice(call, voiceSource, random, scratch);
    // Needs the finished voice, because the cues are laid out over its length.
    const std::vector<Cue> cues = MakeCameraCues(random, voice.Seconds());

    CallAssets made;
    made.clipSeconds = voice.Seconds();
    std::vector<PackageEntry>& assets = made.assets;
    // The template takes the call's path itself as its name, while the clip, the voice and the
    // pictures lie below it.
    assets.push_back({AssetName(assetPath, Build::_quabeExtension), Bytes(MakeCharacterTemplate(call, cues))});
    assets.push_back({named(layout::kClip, Build::_aniClipExtension), Bytes(MakeCharacterClip(assetPath, voice, random))});
    assets.push_back({named(layout::kVoice, Build::_soundFileExtension), EncodeWav(voice)});
    // Pairs each part name with its picture. Eyes and mouth come in an open and a closed form and
    // do not take the call's colour; body, arm and foot do.
    const std::pair<const char*, Image> pictures[] = {
        {layout::kBodyPicture, BodyPicture(call.colour)},   {layout::kEyeOpen, EyePicture(true)},
        {layout::kEyeClosed, EyePicture(false)},            {layout::kMouthOpen, MouthPicture(true)},
        {layout::kMouthClosed, MouthPicture(false)},        {layout::kArmPicture, ArmPicture(call.colour)},
        {layout::kFootPicture, FootPicture(call.colour)},
    };
    for (const auto& [part, picture] : pictures) assets.push_back({named(part, Build::_pngFileExtension), EncodePng(picture)});
    return made;
}

std::vector<PackageEntry> MakeBackgroundAssets(const BackgroundPlan& background, int variant, std::uint64_t seed) {
    // The variant is part of both the random label and the asset path, so two variants of one
    // background differ in name and in the label they draw from.
    Random random(seed, "background " + background.name + " " + std::to_string(variant));
    const std::string assetPath = BackgroundAssetPath(background.name, variant);
    return {
        {AssetName(assetPath, Build::_quabeExtension), Bytes(MakeBackgroundTemplate(background.name, variant, assetPath))},
        {AssetName(assetPath + "/" + kSceneryPicture, Build::_pngFileExtension),
         EncodePng(ScenePicture(background.name, variant, random))},
    };
}

// Stops at the first asset the writer refuses. `what` starts the message, so the caller can tell
// which bundle failed.
std::vector<std::uint8_t> PackBundle(const std::vector<PackageEntry>& assets, const std::string& what) {
    engine::BundleWriter writer;
    std::string error;
    for (const PackageEntry& asset : assets)
        if (!writer.Add(asset.name, asset.bytes, error)) throw std::runtime_error(what + ": " + error);
    std::vector<std::uint8_t> bytes;
    if (!writer.WriteToMemory(bytes, error)) throw std::runtime_error(what + ": " + error);
    return bytes;
}

std::vector<std::uint8_t> PackManifest(const std::vector<std::string>& bundleNames) {
    std::map<std::string, std::vector<std::string>> table;
    // Indexing alone creates the entry, with an empty list: the bundle is known and has no
    // dependencies. A name given twice still makes one entry.
    for (const std::string& name : bundleNames) table[name];
    engine::BundleWriter writer;
    std::string error;
    std::vector<std::uint8_t> bytes;
    // The bytes are written only once the table is accepted, so `error` holds the reason of
    // whichever step failed.
    if (!writer.SetManifest(table, error) || !writer.WriteToMemory(bytes, error))
        throw std::runtime_error("the manifest bundle: " + error);
    return bytes;
}

}  // namespace contentkit
