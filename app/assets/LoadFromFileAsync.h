#pragma once
// The opener of one bundle file: a component on its own scene object that, when first
// active, asks the engine to open the file asynchronously and calls back once with the bundle
// (null when the open failed). Main thread only.
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class AssetBundle;
}

namespace KrAssetBundle {

class LoadFromFileAsync : public engine::Component {
public:
    using Callback = std::function<void(std::shared_ptr<engine::AssetBundle> bundle, bool succeeded)>;

    void SetAssetBundle(std::string path, Callback callback);
    // Calls the stored callback once and forgets it; later calls do nothing.
    void CallBack(std::shared_ptr<engine::AssetBundle> bundle, bool succeeded);
    // Forgets the callback without calling it (its receiver is going away).
    void ClearCallBack() { _callback = nullptr; }

protected:
    void Start() override;

private:
    engine::Routine Open();

    std::string _path;
    Callback _callback;
};

}  // namespace KrAssetBundle
