#pragma once
// Test fake of the URL opener: records every address and answers `accept`.
#include "engine/platform/UrlOpener.h"

#include <string>
#include <vector>

namespace engine {

class FakeUrlOpener final : public UrlOpener {
public:
    bool OpenURL(const std::string& url) override {
        opened.push_back(url);
        return accept;
    }

    bool accept = true;
    std::vector<std::string> opened;
};

}  // namespace engine
