#pragma once
// Asynchronous loads. A request answers an operation object at once; the work is done in the
// frames that follow (the engine's main-thread dispatcher runs one step per frame, reading at
// most a few MiB of file data per frame in all), and the operation becomes done in a later
// frame, never during the call that made it. Poll IsDone() (e.g. WaitUntil in a routine).
// Dropping the operation object abandons the load. Without a running engine the work is done
// at once. Main thread only.
#include "engine/assets/Asset.h"

#include <memory>
#include <string>

namespace engine {

class AssetBundle;

// Progress and outcome shared by the two kinds of operation.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool IsDone() const { return done_; }
    // From 0 to 1; 1 once done.
    float Progress() const { return done_ ? 1.0f : progress_; }
    // "" unless the operation is done and failed; the text names the file or bundle and asset.
    const std::string& Error() const { return error_; }
    bool Succeeded() const { return done_ && error_.empty(); }

private:
    friend struct AssetOperationAccess;
    void SetProgress(float progress) { progress_ = progress; }
    void Finish(std::string error);

    bool done_ = false;
    float progress_ = 0;
    std::string error_;
};

// Opening a bundle (AssetBundle::LoadFromFileAsync, LoadFromMemoryAsync).
class BundleOpenOperation : public AsyncOperation {
public:
    // The opened bundle once done; null while loading and on failure.
    const std::shared_ptr<AssetBundle>& Bundle() const { return bundle_; }

private:
    friend struct AssetOperationAccess;
    std::shared_ptr<AssetBundle> bundle_;
};

// Loading one asset (AssetBundle::LoadAssetAsync, ResourcesFolder::LoadAsync).
class AssetLoadOperation : public AsyncOperation {
public:
    // The asset once done; none while loading and on failure.
    const Asset& GetAsset() const { return asset_; }
    const std::string& AssetName() const { return assetName_; }

private:
    friend struct AssetOperationAccess;
    Asset asset_;
    std::string assetName_;
};

}  // namespace engine
