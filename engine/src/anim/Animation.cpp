#include "engine/anim/Animation.h"

#include "engine/assets/AssetFields.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

const ComponentRegistration<Animation> kAnimation("Animation", [](TypeBuilder<Animation>& type) {
    type.Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("loop", &Animation::loop);
});

}  // namespace
}  // namespace engine
