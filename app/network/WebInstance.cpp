/*
 * Registers the component by name and keeps its game object across scene loads.
 */
#include "network/WebInstance.h"

namespace VxNetwork {
namespace {
const engine::ComponentRegistration<WebInstance> kRegistration("WebInstance", [](auto&) {});
}  // namespace

void WebInstance::Awake() { engine::DontDestroyOnLoad(GetGameObject()); }

}  // namespace VxNetwork
