#pragma once
// A real Ogg Vorbis file (encoded with libvorbisenc), for tests that decode and stream one.
#include <cstdint>
#include <vector>

namespace engine::test {

// `seconds` of a quiet tone, mono.
std::vector<std::uint8_t> EncodeOggVorbis(double seconds, int frequency = 22050);

}  // namespace engine::test
