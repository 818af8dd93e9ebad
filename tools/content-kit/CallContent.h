#pragma once
// Everything one call's bundle holds: the character template, its pictures, the clip and the
// voice, under the asset names the template's references resolve to. Thread-safe: calls are
// made in parallel.
#include "Package.h"
#include "Plan.h"
#include "Voice.h"

#include <filesystem>
#include <vector>

namespace contentkit {

struct CallAssets {
    std::vector<PackageEntry> assets;  // asset name -> file
    double clipSeconds = 0;
};

// `scratch`: a file the speech program may use.
CallAssets MakeCallAssets(const CallPlan& call, std::uint64_t seed, VoiceSource voice,
                          const std::filesystem::path& scratch);

// One background variant's bundle assets: its template and its picture.
std::vector<PackageEntry> MakeBackgroundAssets(const BackgroundPlan& background, int variant, std::uint64_t seed);

// Packs assets into bundle bytes with engine::BundleWriter, which checks that each loads (the
// template against the application's component types). Main thread only.
std::vector<std::uint8_t> PackBundle(const std::vector<PackageEntry>& assets, const std::string& what);
// The manifest bundle: every bundle named, none with dependencies.
std::vector<std::uint8_t> PackManifest(const std::vector<std::string>& bundleNames);

}  // namespace contentkit
