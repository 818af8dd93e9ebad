#pragma once
// Asset data read out of a bundle's zip container: an entry whole, or a slice at a time for the
// asynchronous loads. Entries larger than an asset may be are refused rather than read into
// memory. Engine sources only; main thread only.
#include "AsyncSteps.h"
#include "engine/core/ZipArchive.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Entries larger than this are refused rather than read into memory.
inline constexpr std::uint64_t kMaxAssetEntryBytes = std::uint64_t{1} << 30;

// Null with `error` set when the entry cannot be opened. The reader keeps the archive open.
std::unique_ptr<SliceReader> OpenZipEntry(const std::shared_ptr<ZipArchive>& archive, std::uint64_t index,
                                          std::string& error);

// The whole entry; false with `error` set when it cannot be read (damaged data, bad CRC).
bool ReadZipEntry(const std::shared_ptr<ZipArchive>& archive, std::uint64_t index, std::vector<std::uint8_t>& out,
                  std::string& error);

}  // namespace engine
