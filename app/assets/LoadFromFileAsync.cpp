/*
 * Opens one bundle file in a routine begun by Start, waits frame by frame and passes the result to
 * the stored callback, so SetAssetBundle must supply path and callback before Start runs.
 */
#include "assets/LoadFromFileAsync.h"

#include "engine/assets/AssetBundle.h"
#include "engine/core/Log.h"

namespace KrAssetBundle {

void LoadFromFileAsync::SetAssetBundle(std::string path, Callback callback) {
    _path = std::move(path);
    _callback = std::move(callback);
    engine::log::Info("LoadFromFileAsync: {0}", _path);
}

void LoadFromFileAsync::CallBack(std::shared_ptr<engine::AssetBundle> bundle, bool succeeded) {
    // Moved out before the call, so a callback that stores a new one does not have it wiped
    // afterwards.
    Callback callback = std::move(_callback);
    _callback = nullptr;
    if (callback) callback(std::move(bundle), succeeded);
}

void LoadFromFileAsync::Start() { StartRoutine(Open()); }

engine::Routine LoadFromFileAsync::Open() {
    std::shared_ptr<engine::BundleOpenOperation> open = engine::AssetBundle::LoadFromFileAsync(_path);
    engine::log::Info("LoadFromFileAsync Start: {0}", _path);
    while (!open->IsDone()) co_await engine::NextFrame();
    std::shared_ptr<engine::AssetBundle> bundle = open->Bundle();
    const bool succeeded = bundle != nullptr;
    CallBack(std::move(bundle), succeeded);
}

}  // namespace KrAssetBundle
