#include "network/ZipExtractor.h"

#include "network/ZipEntryName.h"
#include "network/ZipEntryWriter.h"

#include <fmt/format.h>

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
    zip_stat_t stat;
    std::vector<std::string> parts;
    std::string name;
};

struct Finished {
    zip_uint64_t index;
    ZipResult result;
};

// Writer threads taking file entries from a queue and handing back their results.
class WriterPool {
public:
    WriterPool(const ZipArchive& archive, const std::filesystem::path& folder, ExtractionTarget::ExistingFile existing,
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
            std::lock_guard lock(mutex_);
            queue_.clear();
            closing_ = true;
        }
        work_.notify_all();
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
    // Forgets the entries that no writer has started; answers their indices.
    std::vector<zip_uint64_t> DropQueued() {
        std::lock_guard lock(mutex_);
        std::vector<zip_uint64_t> dropped;
        for (const Task& task : queue_) dropped.push_back(task.stat.index);
        queue_.clear();
        return dropped;
    }
    // The next finished entry: waits for one when `wait`, else none if there is none yet.
    std::optional<Finished> Next(bool wait) {
        std::unique_lock lock(mutex_);
        if (wait) done_.wait(lock, [this] { return !finished_.empty(); });
        if (finished_.empty()) return std::nullopt;
        Finished finished = std::move(finished_.front());
        finished_.pop_front();
        return finished;
    }

private:
    void Work(ZipEntryWriter& writer) {
        std::unique_lock lock(mutex_);
        for (;;) {
            work_.wait(lock, [this] { return closing_ || !queue_.empty(); });
            if (queue_.empty()) return;
            Task task = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            ZipResult result;
            try {
                result = writer.Write(task.stat, task.parts, task.name);
            } catch (const std::exception& error) {  // out of memory: fail the entry, keep the thread
                result = ZipResult::Fail(ZipOutcome::FileError, error.what(), task.name);
            }
            lock.lock();
            finished_.push_back({task.stat.index, std::move(result)});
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
    void Fail(zip_uint64_t index, ZipResult result) {
        if (!failure_ || index < failureIndex_) {
            failure_ = std::move(result);
            failureIndex_ = index;
        }
    }
    void Stop() { stopped_ = true; }
    ZipResult Result() const {
        if (failure_) return *failure_;
        if (stopped_) return {ZipOutcome::Stopped, {}, {}};
        return {};
    }

private:
    std::optional<ZipResult> failure_;
    zip_uint64_t failureIndex_ = 0;
    bool stopped_ = false;
};

unsigned Writers(zip_int64_t entries) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::clamp<zip_int64_t>(entries, 1, std::min(cores, ZipExtractor::kMaxWriters)));
}

}  // namespace

ZipExtractor::Result ZipExtractor::Extract(const std::filesystem::path& archivePath, const std::filesystem::path& folder,
                                           ExtractionTarget::ExistingFile existing, Listener& listener) {
    Result opening;
    const ZipArchive archive(archivePath, opening);
    if (!archive.IsOpen()) return opening;
    std::error_code error;
    ExtractionTarget target(folder, error);
    if (error)
        return Result::Fail(Outcome::FileError,
                            fmt::format("Cannot open the folder {0}: {1}", folder.string(), error.message()));

    const zip_int64_t entries = archive.EntryCount();
    listener.Opened(entries);
    const unsigned writers = Writers(entries);
    Verdict outcome;
    WriterPool pool(archive, folder, existing, writers);
    std::vector<std::pair<zip_uint64_t, std::vector<std::string>>> inHand;  // queued or being written
    const auto forget = [&](zip_uint64_t index) {
        std::erase_if(inHand, [&](const auto& entry) { return entry.first == index; });
    };
    const auto stop = [&] {
        for (const zip_uint64_t index : pool.DropQueued()) forget(index);
    };
    const auto settle = [&](const Finished& finished) {
        forget(finished.index);
        if (finished.result.outcome != Outcome::Done) {
            outcome.Fail(finished.index, finished.result);
            stop();
        } else if (!outcome.Over() && !listener.FileWritten()) {
            outcome.Stop();
            stop();
        }
    };
    const auto isInHand = [&](const std::vector<std::string>& parts) {
        return std::ranges::any_of(inHand, [&](const auto& entry) { return entry.second == parts; });
    };

    for (zip_int64_t i = 0; i < entries && !outcome.Over(); ++i) {
        while (const std::optional<Finished> finished = pool.Next(false)) settle(*finished);
        if (outcome.Over()) break;
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        std::string reason;
        if (!archive.Stat(index, stat, reason)) {
            outcome.Fail(index, Result::Damaged(archivePath, "", reason));
            break;
        }
        std::string name = stat.name;
        if (const std::string raw = archive.RawName(index);
            ZipEntryName::HasControlCharacter(name) || ZipEntryName::HasControlCharacter(raw)) {
            outcome.Fail(index, Result::Damaged(archivePath, raw, "an entry name holds a control character"));
            break;
        }
        std::optional<ZipEntryName> resolved = ZipEntryName::Resolve(name);
        if (!resolved) {
            outcome.Fail(index, Result::Fail(Outcome::FileError, kOutside, name));
            break;
        }
        if (resolved->isFolder) {
            if (stat.size != 0)
                outcome.Fail(index, Result::Fail(Outcome::FileError, kFolderWithData, name));
            else if (const ExtractionTarget::Failure failure = target.MakeFolders(resolved->parts))
                outcome.Fail(index, Result::Fail(Outcome::FileError, failure.Message(), name));
            continue;
        }
        // Keep the writers busy but not far ahead, and write a name listed twice in archive order.
        while (!outcome.Over() && (inHand.size() >= 2 * writers || isInHand(resolved->parts))) settle(*pool.Next(true));
        if (outcome.Over()) break;
        inHand.emplace_back(index, resolved->parts);
        pool.Push({stat, std::move(resolved->parts), std::move(name)});
    }
    while (!inHand.empty()) settle(*pool.Next(true));
    return outcome.Result();
}
