#pragma once
// The base of every object loaded as an asset (textures, audio clips, texts, templates). Its
// owners keep it by shared pointer; code that must not keep it alive keeps a Handle<T>
// (engine/scene/Object.h). An asset object is alive until its bundle is unloaded together
// with its loaded objects (AssetBundle::Unload(true)): from then on IsAlive() is false, its
// content is dropped and handles read as empty, even while shared pointers to it remain.
// Main thread only.
#include "engine/scene/Object.h"

#include <memory>
#include <string>

namespace engine {

class AssetObject {
public:
    explicit AssetObject(std::string name);
    virtual ~AssetObject();
    // A copy is an object of its own: alive, with its own handles.
    AssetObject(const AssetObject& other);
    AssetObject& operator=(const AssetObject& other);

    // The asset name it was loaded by (a bundle's asset name or a resources path).
    const std::string& Name() const { return name_; }
    bool IsAlive() const { return liveness_->alive; }
    // For Handle<T>.
    const std::shared_ptr<detail::Liveness>& Liveness() const { return liveness_; }

    // Drops the content and marks the object dead (handles read empty). Done by the bundle
    // that loaded it when it is unloaded with its objects; safe to call twice.
    void Invalidate();

protected:
    // Frees what the object holds (pixels, bytes, instances).
    virtual void ReleaseContent() = 0;

private:
    std::string name_;
    std::shared_ptr<detail::Liveness> liveness_;
};

}  // namespace engine
