/*
 * Keeps an asset's bytes; release swaps in an empty vector, because clear() would keep the
 * capacity.
 */
#include "engine/assets/TextAsset.h"

namespace engine {

TextAsset::TextAsset(std::string name, std::vector<std::uint8_t> bytes)
    : AssetObject(std::move(name)), bytes_(std::move(bytes)) {}

void TextAsset::ReleaseContent() { std::vector<std::uint8_t>().swap(bytes_); }

}  // namespace engine
