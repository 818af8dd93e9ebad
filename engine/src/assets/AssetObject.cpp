/*
 * Gives every asset object its own shared liveness flag, which the destructor or Invalidate
 * clears; a copy starts alive with a new flag, and assignment takes over only the name.
 */
#include "engine/assets/AssetObject.h"

namespace engine {

AssetObject::AssetObject(std::string name)
    : name_(std::move(name)), liveness_(std::make_shared<detail::Liveness>()) {}

AssetObject::AssetObject(const AssetObject& other) : AssetObject(other.name_) {}

AssetObject& AssetObject::operator=(const AssetObject& other) {
    name_ = other.name_;
    return *this;
}

AssetObject::~AssetObject() { liveness_->alive = false; }

void AssetObject::Invalidate() {
    // Later calls stop here, so the content is not released twice.
    if (!liveness_->alive) return;
    liveness_->alive = false;
    ReleaseContent();
}

}  // namespace engine
