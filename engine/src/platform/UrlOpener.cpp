/*
 * Hands a URL to the opener installed on the platform; with none installed it logs an error and
 * returns false.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine {

bool OpenURL(const std::string& url) {
    UrlOpener* opener = Platform().urlOpener;
    if (opener == nullptr) {
        log::Error("cannot open {0}: no URL opener is installed on this platform", url);
        return false;
    }
    return opener->OpenURL(url);
}

}  // namespace engine
