#pragma once
// One boot's thumbnail downloads: every address once, each under a fresh request id, into a
// temporary file beside its cache file. The cached picture is replaced only when its new file
// has arrived whole and is a PNG or JPEG picture; otherwise the old picture (or none) stays and
// no partial file is left.
// Main thread only.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class ThumbnailBatch {
public:
    // Request ids are this plus a drawn id.
    static constexpr std::int32_t kRequestIdBase = 17;
    // Appended to a cache file's name while its download runs.
    static constexpr const char* kDownloadSuffix = ".download";

    struct Request {
        std::int32_t requestId = 0;
        std::string url;
        std::string downloadPath;  // where the request writes the body
    };

    // Starts a new batch (forgetting the last) for `urls` in order: the first of each address,
    // leaving out addresses that have no cache file or cannot be fetched.
    std::vector<Request> Begin(const std::vector<std::string>& urls);
    // An answer to one of this batch's requests: its file replaces the cached picture when
    // `success` and it is a picture, else it is removed. False (and nothing done) for a request id not in the
    // batch, or one answered already.
    bool Finish(std::int32_t requestId, bool success);

private:
    struct Target {
        std::string cachePath;
        std::string downloadPath;
    };
    std::unordered_map<std::int32_t, Target> _pending;
};
