/*
 * Runs an extraction in two stages: opening, planning and a space check, any of which can refuse
 * the archive, then a loop on the caller's thread that makes folders and pushes files to the
 * writer pool. Results come back in completion order through a second queue, and the caller's
 * thread settles them, updating the verdict and the count of files in hand. One mutex guards both
 * queues; the verdict and the count stay on the caller's thread and need no lock.
 */
#include "network/ZipExtractor.h"

#include "network/ZipEntryWriter.h"
#include "network/ZipPlan.h"

#include <fmt/format.h>

#include <sys/statvfs.h>

#include <cerrno>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

struct Task {
    engine::ZipEntryInfo info;
    std::vector<std::string> parts;  // where it goes below the folder
};

// The archive index travels with the result because files can finish in a different order from the
// one they were pushed in.
struct Finished {
    std::uint64_t index;
    ZipResult result;
};

// Writer threads taking file entries from a queue and handing back their results.
class WriterPool {
public:
    // Each thread builds its own ZipEntryWriter. The archive is captured by reference and must
    // outlive the pool, which Extract ensures by declaring the pool after the archive pointer.
    WriterPool(const engine::ZipArchive& archive, const std::filesystem::path& folder, ExtractionTarget::ExistingFile existing,
               unsigned writers) {
        for (unsigned i = 0; i < writers; ++i) {
            try {
                threads_.emplace_back([this, &archive, folder, existing] {
                    ZipEntryWriter writer(archive, folder, existing);
                    Work(writer);
                });
            } catch (const std::system_error&) {
                if (threads_.empty()) throw;  // no writer at all: the extraction fails
                break;                        // fewer writers will do
            }
        }
    }
    // Entries not started yet are dropped; the ones being written are finished.
    ~WriterPool() {
        {
            // Setting closing_ under the mutex keeps a writer from missing it between testing its
            // wait condition and going to sleep.
            std::lock_guard lock(mutex_);
            queue_.clear();
            closing_ = true;
        }
        work_.notify_all();
        // The threads use the mutex and the queues, so they must end before those members are
        // destroyed. This also covers an exception leaving Extract, for example from the listener.
        for (std::thread& thread : threads_) thread.join();
    }
    WriterPool(const WriterPool&) = delete;
    WriterPool& operator=(const WriterPool&) = delete;

    void Push(Task task) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(task));
        }
        work_.notify_one();
    }
    // Forgets the entries that no writer has started; answers how many there were.
    std::size_t DropQueued() {
        std::lock_guard lock(mutex_);
        const std::size_t dropped = queue_.size();
        queue_.clear();
        return dropped;
    }
    // The next finished entry: waits for one when `wait`, else none if there is none yet.
    std::optional<Finished> Next(bool wait) {
        std::unique_lock lock(mutex_);
        // Waiting with no entry queued or being written would block forever, so callers wait only
        // while their in-hand count is above zero.
        if (wait) done_.wait(lock, [this] { return !finished_.empty(); });
        if (finished_.empty()) return std::nullopt;
        Finished finished = std::move(finished_.front());
        finished_.pop_front();
        return finished;
    }

private:
    // Holds the mutex except while Write runs, which is what lets several files be written at
    // once.
    void Work(ZipEntryWriter& writer) {
        std::unique_lock lock(mutex_);
        for (;;) {
            work_.wait(lock, [this] { return closing_ || !queue_.empty(); });
            // The wait ends with an empty queue only when the pool is closing.
            if (queue_.empty()) return;
            Task task = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            ZipResult result;
            try {
                result = writer.Write(task.info, task.parts);
            } catch (const std::exception& error) {  // out of memory: fail the entry, keep the thread
                result = ZipResult::Fail(ZipOutcome::FileError, error.what(), task.info.name);
            }
            lock.lock();
            finished_.push_back({task.info.index, std::move(result)});
            done_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable work_;  // a task was queued, or closing
    std::condition_variable done_;  // an entry finished
    std::deque<Task> queue_;
    std::deque<Finished> finished_;
    bool closing_ = false;
    std::vector<std::thread> threads_;
};

// The outcome so far: the first failure in archive order, or a stop.
class Verdict {
public:
    bool Over() const { return failure_ || stopped_; }
    // Failures may arrive out of order: if entry 7 fails first and entry 3 afterwards, 3 replaces
    // 7; a later failure of entry 9 changes nothing.
    void Fail(std::uint64_t index, ZipResult result) {
        if (!failure_ || index < failureIndex_) {
            failure_ = std::move(result);
            failureIndex_ = index;
        }
    }
    void Stop() { stopped_ = true; }
    ZipResult Result() const {
        // A failure outranks a stop, so a file in hand that fails after the listener asked to stop
        // is still reported.
        if (failure_) return *failure_;
        if (stopped_) return {ZipOutcome::Stopped, {}, {}};
        return {};
    }

private:
    std::optional<ZipResult> failure_;
    std::uint64_t failureIndex_ = 0;
    bool stopped_ = false;
};

// One writer per entry, within the limits of cores and kMaxWriters: 3 entries on 8 cores give 3
// writers, 100 give 4, and an empty archive still gives 1. hardware_concurrency may answer 0 when
// unknown, hence the floor of one core.
unsigned Writers(std::uint64_t entries) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::clamp<std::uint64_t>(entries, 1, std::min(cores, ZipExtractor::kMaxWriters)));
}

// "512 KiB", "41.9 MiB", "2.0 GiB".
std::string Bytes(std::uint64_t bytes) {
    const double value = static_cast<double>(bytes);
    if (bytes >= (std::uint64_t{1} << 30)) return fmt::format("{0:.1f} GiB", value / (1 << 30));
    if (bytes >= (std::uint64_t{1} << 20)) return fmt::format("{0:.1f} MiB", value / (1 << 20));
    // Rounds up, so 1 byte shows as 1 KiB and 1500 bytes as 2 KiB.
    return fmt::format("{0} KiB", (bytes + 1023) / 1024);
}

}  // namespace

ZipExtractor::FreeSpace ZipExtractor::SystemFreeSpace(const std::filesystem::path& folder, std::error_code& error) {
    struct statvfs space {};
    if (::statvfs(folder.c_str(), &space) != 0) {
        error.assign(errno, std::system_category());
        return {};
    }
    // f_bavail counts in units of f_frsize; f_bsize stands in when the file system reports that as
    // zero.
    const std::uint64_t unit = space.f_frsize ? space.f_frsize : space.f_bsize;
    return {static_cast<std::uint64_t>(space.f_bavail) * unit, unit};
}

ZipExtractor::Result ZipExtractor::Extract(const std::filesystem::path& archivePath, const std::filesystem::path& folder,
                                           const Options& options, Listener& listener) {
    engine::ZipOpenError opening;
    const std::shared_ptr<const engine::ZipArchive> opened = engine::ZipArchive::OpenFile(archivePath, opening);
    if (!opened) return Result::OpenFailed(archivePath, opening);
    const engine::ZipArchive& archive = *opened;
    std::error_code error;
    ExtractionTarget target(folder, error);
    if (error)
        return Result::Fail(Outcome::FileError,
                            fmt::format("Cannot open the folder {0}: {1}", folder.string(), error.message()));
    const FreeSpace space = options.freeSpace(folder, error);
    if (error)
        return Result::Fail(Outcome::FileError,
                            fmt::format("Cannot read the free space of {0}: {1}", folder.string(), error.message()));
    ZipPlan plan;
    if (Result refused = ZipPlan::Make(archive, space.blockSize, plan); refused.outcome != Outcome::Done) return refused;
    // Stops at zero because the unsigned subtraction would wrap: with 100 MiB available 36 MiB are
    // usable, with 50 MiB none. A plan needing 40 MiB in the first case is told to free 4.0 MiB.
    const std::uint64_t usable = space.available > kKeptFreeBytes ? space.available - kKeptFreeBytes : 0;
    if (plan.neededBytes > usable)
        return Result::Fail(Outcome::NoSpace,
                            fmt::format("Not enough free space to unpack {0} into {1}: its files need {2}, and {3} are "
                                        "free, of which {4} stay free for the device. Free up {5} and try again.",
                                        archivePath.string(), folder.string(), Bytes(plan.neededBytes),
                                        Bytes(space.available), Bytes(kKeptFreeBytes), Bytes(plan.neededBytes - usable)));

    const std::uint64_t entries = archive.EntryCount();
    listener.Opened(static_cast<std::int64_t>(entries));
    const unsigned writers = Writers(entries);
    Verdict outcome;
    WriterPool pool(archive, folder, options.existing, writers);
    std::size_t inHand = 0;  // queued or being written
    // Dropped entries never produce a result, so they must leave the count here; otherwise the
    // final loop would wait for them forever.
    const auto stop = [&] { inHand -= pool.DropQueued(); };
    // Takes one result off the count and decides whether to go on. Once the outcome is over the
    // listener is no longer called, but later failures still reach the verdict, since one may come
    // earlier in the archive.
    const auto settle = [&](const Finished& finished) {
        --inHand;
        if (finished.result.outcome != Outcome::Done) {
            outcome.Fail(finished.index, finished.result);
            stop();
        } else if (!outcome.Over() && !listener.FileWritten()) {
            outcome.Stop();
            stop();
        }
    };

    // Results already available are settled before each entry, so a failure or a stop is noticed
    // without waiting for the queue to fill.
    for (ZipPlan::Entry& entry : plan.entries) {
        while (const std::optional<Finished> finished = pool.Next(false)) settle(*finished);
        if (outcome.Over()) break;
        // Folders are made here rather than by a writer, so an explicit folder entry is in place
        // before any later file is pushed.
        if (entry.resolved.isFolder) {
            if (const ExtractionTarget::Failure failure = target.MakeFolders(entry.resolved.parts))
                outcome.Fail(entry.info.index, Result::Fail(Outcome::FileError, failure.Message(), entry.info.name));
            continue;
        }
        if (entry.superseded) continue;
        // Keep the writers busy but not far ahead.
        while (!outcome.Over() && inHand >= 2 * writers) settle(*pool.Next(true));
        // Settling while waiting for room may have ended the extraction, so this is tested again
        // before the push.
        if (outcome.Over()) break;
        ++inHand;
        // Moves the name and parts out of the plan, so the entry must not be read after this.
        pool.Push({std::move(entry.info), std::move(entry.resolved.parts)});
    }
    while (inHand > 0) settle(*pool.Next(true));
    // The planned refusal comes after every entry in the plan, so it counts only if none of those
    // failed and no stop was asked for.
    if (plan.refusal && !outcome.Over()) outcome.Fail(plan.refusal->index, plan.refusal->result);
    return outcome.Result();
}
