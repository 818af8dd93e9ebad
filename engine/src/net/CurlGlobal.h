#pragma once
// libcurl's global set-up: once per process, before the first handle of any kind (an address
// parser, an escape, a transfer).
#include <curl/curl.h>

#include <mutex>

namespace engine::net::detail {

inline void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace engine::net::detail
