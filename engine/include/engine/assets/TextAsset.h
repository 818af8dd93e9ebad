#pragma once
// The bytes of a data asset: a table (.bytes), a material, animation clip or animator
// description (JSON text), a movie. Main thread only.
#include "engine/assets/AssetObject.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TextAsset : public AssetObject {
public:
    TextAsset(std::string name, std::vector<std::uint8_t> bytes);

    // Empty once invalidated.
    std::span<const std::uint8_t> Bytes() const { return bytes_; }
    // The bytes as text (UTF-8 as stored).
    std::string_view Text() const {
        return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
    }

protected:
    void ReleaseContent() override;

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace engine
