/*
 * Answers which bundles a bundle needs from a table of direct dependencies, which
 * GetAllDependencies walks round by round through GetDirectDependencies.
 */
#include "engine/assets/BundleManifest.h"

#include <algorithm>
#include <set>

namespace engine {

BundleManifest::BundleManifest(std::map<std::string, std::vector<std::string>, std::less<>> direct)
    : direct_(std::move(direct)) {}

std::vector<std::string> BundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> names;
    for (const auto& [name, dependencies] : direct_) names.push_back(name);
    return names;
}

std::vector<std::string> BundleManifest::GetDirectDependencies(std::string_view bundleName) const {
    // An unknown name gives an empty list, the same answer as for a bundle without dependencies.
    auto found = direct_.find(bundleName);
    return found == direct_.end() ? std::vector<std::string>{} : found->second;
}

std::vector<std::string> BundleManifest::GetAllDependencies(std::string_view bundleName) const {
    std::vector<std::string> all;
    // The asked bundle counts as seen from the start, so a cycle ends and never lists it: with a
    // needing b and b needing a, asking for a gives just b.
    std::set<std::string, std::less<>> seen{std::string(bundleName)};
    std::vector<std::string> next = GetDirectDependencies(bundleName);
    // Breadth first: each round adds the dependencies of the names the previous round found.
    while (!next.empty()) {
        std::vector<std::string> round;
        for (std::string& name : next) {
            // A bundle reached by several routes keeps its first, nearest place.
            if (!seen.insert(name).second) continue;
            all.push_back(name);
            round.push_back(std::move(name));
        }
        next.clear();
        for (const std::string& name : round)
            for (const std::string& dependency : GetDirectDependencies(name)) next.push_back(dependency);
    }
    return all;
}

}  // namespace engine
