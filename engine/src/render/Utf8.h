#pragma once
// Walking UTF-8 text one code point at a time. A malformed sequence reads as U+FFFD and
// advances one byte, so every byte offset reached is a valid place to cut.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The code point at `offset`; `offset` moves past it.
char32_t NextCodePoint(std::string_view text, std::size_t& offset);

std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
