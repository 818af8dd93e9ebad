#pragma once
// Turns an asset file's bytes into its object by kind: a template is parsed and checked, a
// picture decoded, an audio header read, a manifest parsed, anything else kept as bytes.
// Engine sources only.
#include "engine/assets/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetObject;

// `origin` (a bundle or folder; may be empty) and the asset name prefix the error. Templates from a bundle
// track their instances (`trackInstances`).
AssetResult DecodeAsset(const std::string& name, AssetKind kind, std::vector<std::uint8_t> bytes,
                        const std::string& origin, bool trackInstances);

// The asset view of a loaded object of `kind` (the object's dynamic type must suit the kind).
Asset MakeAsset(const std::string& name, AssetKind kind, const std::shared_ptr<AssetObject>& object);
// The object an asset holds, or null (a manifest is not an asset object).
std::shared_ptr<AssetObject> HeldObject(const Asset& asset);

}  // namespace engine
