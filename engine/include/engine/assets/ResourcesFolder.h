#pragma once
// The built-in resources folder (resources/ of the source tree on the desktop): assets by path
// and type, the path relative to the folder and without extension, e.g. "UI/Sprites/icon_call".
// The file is the path plus the first extension that exists for the type:
//   Template: ".json" (the template format of resources/templates/README.md)
//   Texture: ".png", ".jpg"       AudioClip: ".wav", ".ogg"
//   Text: ".bytes", ".txt", ".json", ".mat", ".anim", ".controller"
//   Any: the extensions above in this order.
// A path that is absolute or leaves the folder ("..", "\", ":") fails. Loading a path twice
// answers the same object while it is alive. Failures never throw: an error value, logged,
// naming the path, the type and the folder. Main thread only.
#include "engine/assets/Asset.h"
#include "engine/assets/AssetOperation.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class ResourcesFolder {
public:
    explicit ResourcesFolder(std::filesystem::path folder);
    ~ResourcesFolder();
    ResourcesFolder(const ResourcesFolder&) = delete;
    ResourcesFolder& operator=(const ResourcesFolder&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }

    AssetResult Load(std::string_view path, AssetType type = AssetType::Any);
    // Loads in later frames (see AssetOperation.h).
    std::shared_ptr<AssetLoadOperation> LoadAsync(std::string_view path, AssetType type = AssetType::Any);

    struct State;

private:
    std::filesystem::path folder_;
    std::shared_ptr<State> state_;  // shared with the loads still running
};

// The process's built-in resources folder: set by the host (and by tests) before the first
// load; until then loads fail with a message saying so.
void SetBuiltinResourcesFolder(const std::filesystem::path& folder);
// Null until set.
ResourcesFolder* BuiltinResources();

}  // namespace engine
