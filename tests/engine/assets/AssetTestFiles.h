#pragma once
// Files for the asset tests: a 2 × 2 PNG, WAV and Ogg Vorbis headers of known lengths, zip
// containers written entry by entry (for damaged bundles), and a sample content folder.
#include "support/TempDirectory.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace engine::test {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& text);
Bytes ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const Bytes& bytes);

// Pixels, rows from the top: red, green / blue, white with alpha 0.
Bytes Png2x2();
// 16-bit PCM silence.
Bytes Wav(double seconds, int frequency, int channels);
// An identification page and a last page at granule `samples` (no audio packets: only the
// header facts are read when a clip loads).
Bytes OggVorbis(std::uint64_t samples, int frequency, int channels);

// A zip with these entries, deflated, in order.
void WriteZip(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& entries);

// A template of the test component types (TemplateTest.EveryField on the root, pointing at its
// child "Head").
std::string CharacterTemplate(const std::string& rootName);

// One file of every packed kind below `folder`, named as content is:
// "Assets/Resource_Editor/Contents/Dalbo/..." (mixed case, lower-cased when packed).
void WriteSampleContent(const std::filesystem::path& folder);
inline constexpr const char* kSamplePrefix = "assets/resource_editor/contents/dalbo/";

}  // namespace engine::test
