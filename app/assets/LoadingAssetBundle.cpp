#include "assets/LoadingAssetBundle.h"

#include "assets/TickClock.h"
#include "core/DalboVx.h"

#include "engine/assets/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace KrAssetBundle {
namespace {
bool DebugMode() {
    const DalboVx* root = DalboVx::FindInstance();
    return root && root->IsDebugMode();
}
}  // namespace

LoadingAssetBundle::LoadingAssetBundle(std::string path) : _path(std::move(path)) {
    engine::log::Info("LoadingAssetBundle path: {0}", _path);
}

void LoadingAssetBundle::SetPrefix(const std::string&) {}
void LoadingAssetBundle::Release() {}
bool LoadingAssetBundle::Started() const { return true; }

void LoadingAssetBundle::StartLoading() {
    if (!DebugMode()) return;
    _startTime = TickClock::Now();
    _loadingTime = _startTime;
}

std::shared_ptr<engine::AssetBundle> LoadingAssetBundle::GetAssetBundle() const { return nullptr; }
bool LoadingAssetBundle::HaveError() const { return false; }
std::string LoadingAssetBundle::GetError() const { return ""; }
bool LoadingAssetBundle::IsDone() const { return true; }

void LoadingAssetBundle::EndLoading() {
    if (DebugMode()) _loadingTime = TickClock::Now() - _startTime;
}

LoadingAssetBundleUseFile::~LoadingAssetBundleUseFile() { Release(); }

void LoadingAssetBundleUseFile::StartLoading() {
    LoadingAssetBundle::StartLoading();
    // The opener lives outside the scenes' lifetimes, so that a scene load does not end an
    // open that other scenes wait for.
    engine::GameObject& object = engine::GameObject::Create("loadFromFileAsync");
    engine::DontDestroyOnLoad(object);
    LoadFromFileAsync& opener = object.AddComponent<LoadFromFileAsync>();
    _loadFile = &opener;
    opener.SetAssetBundle(_path, [this](std::shared_ptr<engine::AssetBundle> bundle, bool succeeded) {
        _loaded = true;
        _succeed = succeeded;
        _assetBundle = std::move(bundle);
    });
}

std::shared_ptr<engine::AssetBundle> LoadingAssetBundleUseFile::GetAssetBundle() const {
    return _loaded ? _assetBundle : nullptr;
}

std::string LoadingAssetBundleUseFile::GetError() const { return HaveError() ? "File not found" : ""; }

void LoadingAssetBundleUseFile::Release() {
    _assetBundle.reset();
    // The opener may still finish in this frame before it goes: it must not call back into a
    // record that is being dropped.
    if (LoadFromFileAsync* opener = _loadFile.Get()) {
        opener->ClearCallBack();
        engine::Destroy(&opener->GetGameObject());
    }
    _loadFile.Reset();
}

}  // namespace KrAssetBundle
