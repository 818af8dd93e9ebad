/*
 * Registers the DragPassThrough component and its targets list, so that templates can set which
 * objects it names.
 */
#include "engine/ui/DragPassThrough.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

const ComponentRegistration<DragPassThrough> kDragPassThrough("DragPassThrough", [](TypeBuilder<DragPassThrough>& type) {
    type.Field("targets", &DragPassThrough::targets);
});

}  // namespace
}  // namespace engine
