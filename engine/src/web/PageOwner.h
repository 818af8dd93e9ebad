#pragma once
// What a page being laid out asks of the one who shows it: pictures, style sheets, link taps.
// Main thread only.
#include "engine/render/Texture.h"

#include <memory>
#include <optional>
#include <string>

namespace engine::web {

class PageOwner {
public:
    virtual ~PageOwner() = default;
    // The picture at the absolute address `url`, or none while it has not arrived (or failed);
    // RequestImage starts fetching it (asked once per address).
    virtual std::shared_ptr<const Texture> FindImage(const std::string& url) = 0;
    virtual void RequestImage(const std::string& url) = 0;
    // The text of the style sheet at `url`, none when it cannot be read.
    virtual std::optional<std::string> FetchStyleSheet(const std::string& url) = 0;
    // A link was tapped; `url` is absolute.
    virtual void FollowLink(const std::string& url) = 0;
};

}  // namespace engine::web
