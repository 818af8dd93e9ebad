#include "boot/ThumbnailBatch.h"

#include "boot/DownloadAddress.h"
#include "catalog/CatalogPaths.h"
#include "persist/SaveManager.h"

#include "engine/core/Log.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <unordered_set>

namespace {

// Whether the file starts as a PNG or a JPEG picture does. A network that answers every address
// with a page of its own (a hotel's sign-in page) must not replace pictures with that page.
bool LooksLikeAPicture(const std::string& path) {
    std::array<unsigned char, 8> head{};
    std::ifstream file(path, std::ios::binary);
    file.read(reinterpret_cast<char*>(head.data()), head.size());
    if (file.gcount() < 3) return false;
    constexpr std::array<unsigned char, 8> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const bool isPng = file.gcount() == 8 && head == png;
    const bool isJpeg = head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff;
    return isPng || isJpeg;
}

}  // namespace

std::vector<ThumbnailBatch::Request> ThumbnailBatch::Begin(const std::vector<std::string>& urls) {
    _pending.clear();
    std::vector<Request> requests;
    std::unordered_set<std::string> queued;
    std::vector<std::int32_t> issued;
    for (const std::string& url : urls) {
        if (!queued.insert(url).second) continue;
        const std::optional<std::string> cachePath = CatalogPaths::ThumbnailCachePath(url);
        if (!cachePath || !IsUsableAddress(url)) continue;
        const std::int32_t id = kRequestIdBase + SaveManager::Instance().GetGeneratorId(issued);
        issued.push_back(id - kRequestIdBase);
        Target target{*cachePath, *cachePath + kDownloadSuffix};
        requests.push_back({id, url, target.downloadPath});
        _pending.emplace(id, std::move(target));
    }
    return requests;
}

bool ThumbnailBatch::Finish(std::int32_t requestId, bool success) {
    const auto found = _pending.find(requestId);
    if (found == _pending.end()) return false;
    const Target target = std::move(found->second);
    _pending.erase(found);
    std::error_code error;
    if (success && !LooksLikeAPicture(target.downloadPath)) {
        engine::log::Warning("The thumbnail {0} that arrived is no PNG or JPEG picture; the cached one stays",
                             target.cachePath);
    } else if (success) {
        std::filesystem::rename(target.downloadPath, target.cachePath, error);
        if (!error) return true;
        engine::log::Warning("The thumbnail {0} could not be put in place: {1}", target.cachePath, error.message());
    }
    std::filesystem::remove(target.downloadPath, error);
    return true;
}
