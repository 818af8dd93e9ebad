/*
 * Holds one process-wide service table, built on first use; Platform() exposes it read-only.
 */
#include "engine/platform/Platform.h"

namespace engine {

namespace detail {
PlatformServices& PlatformTable() {
    static PlatformServices services;
    return services;
}
}  // namespace detail

const PlatformServices& Platform() { return detail::PlatformTable(); }

}  // namespace engine
