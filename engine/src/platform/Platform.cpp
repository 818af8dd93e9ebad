/*
 * Holds the process's one PlatformServices, built on the first call.
 */
#include "engine/platform/Platform.h"

namespace engine {

PlatformServices& Platform() {
    static PlatformServices services;
    return services;
}

}  // namespace engine
