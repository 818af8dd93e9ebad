/*
 * Runs loads in small steps spread over frames. StartSliceLoad wraps a load's callbacks in one
 * step and hands it to RunInLaterFrames, which has it posted to the dispatcher again and again
 * until it answers true. Each step takes its share of a byte budget common to the loads, reads
 * that much, and either reports progress or finishes the operation. The budget is a plain global
 * without a lock, so the steps must stay on one thread.
 */
#include "AsyncSteps.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

struct FrameBudget {
    const Engine* engine = nullptr;
    std::int64_t frame = -1;
    std::size_t left = 0;
};
FrameBudget budget;

// Posts a wrapper that posts itself again while the step is unfinished. In the frame notInFrame
// the step is not called at all, since the frame test comes first.
void Post(std::function<bool()> step, std::int64_t notInFrame) {
    Engine::Current().Dispatcher().Post([step = std::move(step), notInFrame]() mutable {
        // A request made before the dispatcher's turn in its own frame waits for the next one.
        if (Time::FrameCount() == notInFrame || !step()) Post(std::move(step), notInFrame);
    });
}

}  // namespace

void RunInLaterFrames(std::function<bool()> step) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        while (!step()) {
        }
        return;
    }
    Post(std::move(step), engine->InFrame() ? Time::FrameCount() : -1);
}

std::size_t TakeFrameReadBudget(std::size_t wanted) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return wanted;
    const std::int64_t frame = Time::FrameCount();
    // The first call in a new frame, or under another engine, refills the budget. With 2 MiB per
    // frame, requests for 1.5 MiB and then 1 MiB get 1.5 MiB and 0.5 MiB, and later ones get 0.
    if (budget.engine != engine || budget.frame != frame) budget = {engine, frame, kAsyncReadBytesPerFrame};
    const std::size_t taken = std::min(wanted, budget.left);
    budget.left -= taken;
    return taken;
}

std::shared_ptr<AssetLoadOperation> StartSliceLoad(std::string assetName, SliceLoad load) {
    auto operation = std::make_shared<AssetLoadOperation>();
    AssetOperationAccess::SetAssetName(*operation, std::move(assetName));
    struct State {
        // Weak, so that a pending step does not keep alive an operation its caller has dropped;
        // the step then ends at the lock below.
        std::weak_ptr<AssetLoadOperation> operation;
        SliceLoad load;
        std::unique_ptr<SliceReader> reader;
        bool started = false;
    };
    auto state = std::make_shared<State>(State{operation, std::move(load), nullptr, false});
    RunInLaterFrames([state]() {
        std::shared_ptr<AssetLoadOperation> operation = state->operation.lock();
        if (!operation) return true;  // abandoned
        auto finish = [&](AssetResult result) {
            if (!result.error.empty()) log::Error("{0}", result.error);
            AssetOperationAccess::Finish(*operation, std::move(result.asset), std::move(result.error));
            return true;
        };
        // The first step skips check and, once it has a reader, goes on to read in the same frame.
        if (!state->started) {
            state->started = true;
            auto started = state->load.start();
            if (auto* result = std::get_if<AssetResult>(&started)) return finish(std::move(*result));
            state->reader = std::move(std::get<std::unique_ptr<SliceReader>>(started));
        } else if (std::string problem = state->load.check(); !problem.empty()) {
            return finish({{}, std::move(problem)});
        }
        SliceReader& reader = *state->reader;
        const std::uint64_t left = reader.Size() - reader.Done();
        const std::size_t slice = TakeFrameReadBudget(static_cast<std::size_t>(std::min<std::uint64_t>(left, SIZE_MAX)));
        std::string error;
        // A slice of 0 means that the budget is spent or that no bytes are left. With a spent
        // budget the step reads nothing and tries again later; an empty asset counts as finished
        // at once.
        if (slice > 0 && !reader.ReadSome(slice, error)) return finish({{}, state->load.describeReadError(error)});
        if (!reader.Finished()) {
            AssetOperationAccess::SetProgress(*operation, reader.Size() ? static_cast<float>(reader.Done()) / reader.Size() : 0);
            return false;
        }
        std::vector<std::uint8_t> bytes = reader.Take();
        state->reader.reset();
        return finish(state->load.finish(std::move(bytes)));
    });
    return operation;
}

void AsyncOperation::Finish(std::string error) {
    error_ = std::move(error);
    done_ = true;
}

void AssetOperationAccess::SetProgress(AsyncOperation& operation, float progress) { operation.SetProgress(progress); }

void AssetOperationAccess::Finish(BundleOpenOperation& operation, std::shared_ptr<AssetBundle> bundle, std::string error) {
    // The result is stored before Finish sets done_, so code that sees a done operation finds it
    // in place.
    operation.bundle_ = std::move(bundle);
    operation.Finish(std::move(error));
}

void AssetOperationAccess::Finish(AssetLoadOperation& operation, Asset asset, std::string error) {
    operation.asset_ = std::move(asset);
    operation.Finish(std::move(error));
}

void AssetOperationAccess::SetAssetName(AssetLoadOperation& operation, std::string name) {
    operation.assetName_ = std::move(name);
}

}  // namespace engine
