#include "boot/DownloadAddress.h"

#include "network/WebUri.h"

#include "engine/core/Log.h"

#include <stdexcept>

bool IsUsableAddress(std::string_view url) {
    if (url.empty()) return false;
    try {
        VxNetwork::WebUri checked(url);
        return true;
    } catch (const std::invalid_argument& error) {
        engine::log::Warning("The address \"{0}\" cannot be fetched: {1}", url, error.what());
        return false;
    }
}
