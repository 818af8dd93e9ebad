#pragma once
// The frame stepping behind the asynchronous loads: a step runs once per frame through the
// engine's main-thread dispatcher, starting in the frame after the request, until it answers
// that it is done; and the file bytes all loads together may read in one frame. Without an
// engine the steps run at once, one after the other, without a byte limit. Engine sources
// only; main thread only.
#include "engine/assets/AssetOperation.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// Bytes of asset data all asynchronous loads may read in one frame together.
inline constexpr std::size_t kAsyncReadBytesPerFrame = std::size_t{2} << 20;

// Runs `step` in each later frame until it answers true.
void RunInLaterFrames(std::function<bool()> step);

// Takes up to `wanted` bytes of this frame's reading budget; 0 when it is spent.
std::size_t TakeFrameReadBudget(std::size_t wanted);

// One asset's bytes, read a slice at a time.
class SliceReader {
public:
    virtual ~SliceReader() = default;
    virtual std::uint64_t Size() const = 0;
    virtual std::uint64_t Done() const = 0;
    // Reads up to `count` more bytes; false with `error` set when reading fails.
    virtual bool ReadSome(std::size_t count, std::string& error) = 0;
    virtual std::vector<std::uint8_t> Take() = 0;
    bool Finished() const { return Done() >= Size(); }
};

// An asynchronous load made of: a start (answers the reader, or the outcome at once: a cached
// asset or an error), a check before every later step (answers "" or why the load can no
// longer go on), the reading within the frame budget, and the finish that makes the asset
// from the bytes. Each failure is logged as an error once.
struct SliceLoad {
    std::function<std::variant<std::unique_ptr<SliceReader>, AssetResult>()> start;
    std::function<std::string()> check;
    std::function<std::string(const std::string& readError)> describeReadError;
    std::function<AssetResult(std::vector<std::uint8_t>)> finish;
};
std::shared_ptr<AssetLoadOperation> StartSliceLoad(std::string assetName, SliceLoad load);

// Writes an operation's outcome (the operations' setters are not public).
struct AssetOperationAccess {
    static void SetProgress(AsyncOperation& operation, float progress);
    static void Finish(BundleOpenOperation& operation, std::shared_ptr<AssetBundle> bundle, std::string error);
    static void Finish(AssetLoadOperation& operation, Asset asset, std::string error);
    static void SetAssetName(AssetLoadOperation& operation, std::string name);
};

}  // namespace engine
