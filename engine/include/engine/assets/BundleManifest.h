#pragma once
// The dependency table of a set of bundles: bundle name -> the bundles it needs directly.
// Carried by a manifest bundle as its asset "assetbundlemanifest" (see resources/bundles/
// README.md). Immutable once loaded; safe to share.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BundleManifest {
public:
    BundleManifest() = default;
    explicit BundleManifest(std::map<std::string, std::vector<std::string>, std::less<>> direct);

    // Every bundle the table names as a key, sorted.
    std::vector<std::string> GetAllAssetBundles() const;
    // The bundles `bundleName` lists itself, in its order; empty for an unknown name.
    std::vector<std::string> GetDirectDependencies(std::string_view bundleName) const;
    // Every bundle `bundleName` needs, directly or through others: its direct dependencies in
    // order, then theirs (breadth first), each once, never the bundle itself (a cycle ends
    // there). Empty for an unknown name.
    std::vector<std::string> GetAllDependencies(std::string_view bundleName) const;

    const std::map<std::string, std::vector<std::string>, std::less<>>& Table() const { return direct_; }

private:
    std::map<std::string, std::vector<std::string>, std::less<>> direct_;
};

}  // namespace engine
