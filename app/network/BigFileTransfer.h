#pragma once
// The download store: unpacks downloaded packages (zip archives already written to a file)
// into their folders on one worker thread, one job at a time in the order the jobs were
// queued, deleting each archive once it is unpacked and reporting progress and completion
// through callbacks. Within a job, a few writer threads inflate and write the files that the
// worker hands out in archive order (ZipExtractor).
//
// Threads: the queue operations may be called from any thread (the application calls them on
// the main thread). `_lockObjet` guards the two job lists only and is never held while a job
// unpacks, so queuing never waits for an extraction. Both callbacks are called on the worker
// thread, without the lock; a callback may queue, look up or cancel jobs, but must not call
// Release.
#include "core/Singleton.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct ZipResult;

class BigFileTransfer : public Singleton<BigFileTransfer> {
public:
    // (path, success, message): the message is empty on success, else the error's text.
    using OnWriteComplete = std::function<void(const std::string& savePath, bool success, const std::string& message)>;
    // (path, progress 0..0.99, success, message).
    using OnUnZipProgress =
        std::function<void(const std::string& savePath, float progress, bool success, const std::string& message)>;
    // Callbacks get the job's unzip path, or its save path when the unzip path is empty.

    // One job.
    class SaveFileInfo {
    public:
        SaveFileInfo(std::optional<std::vector<std::uint8_t>> saveData, std::string savePath, std::string unzipPath,
                     OnWriteComplete callback, OnUnZipProgress unzipCallback);

        // Same save path, ignoring letter case.
        bool EqualSavePath(const std::string& savePath) const;

        const std::string _savePath;  // the archive file
        // The body, had it been held in memory; callers pass none because the transport has
        // already written the archive to _savePath, and it is never written here.
        const std::optional<std::vector<std::uint8_t>> _saveData;
        const std::string _unzipPath;  // empty: nothing to unpack
        // Set by the owner; no entry is started after it, and the job completes with success
        // false (its archive is deleted, the files written stay).
        std::atomic<bool> _cancel{false};

    private:
        friend class BigFileTransfer;
        OnWriteComplete _callback;        // called once, then dropped
        OnUnZipProgress _unzipCallback;
    };

    BigFileTransfer() = default;
    // Stops the worker like Release.
    ~BigFileTransfer();
    BigFileTransfer(const BigFileTransfer&) = delete;
    BigFileTransfer& operator=(const BigFileTransfer&) = delete;

    void Run() { StartThread(); }
    // Stops a running worker first (as StopThread), then starts a new one.
    void StartThread();
    // Asks the worker to end and waits for it. A job being unpacked starts no further entry,
    // finishes the files in hand and completes with success false; its archive is kept.
    // Waiting jobs stay queued and are never called back unless the worker is started again.
    void Release() { StopThread(); }
    void StopThread();

    // Queues a job, unless a waiting job has the same save path (ignoring case): then only an
    // error is logged and this call's callbacks are never called.
    void WriteAllBytesAsync(std::optional<std::vector<std::uint8_t>> saveData, const std::string& savePath,
                            const std::string& unzipPath, OnWriteComplete callback, OnUnZipProgress progressCallback);
    // True when a waiting job has this save path (ignoring case).
    bool IsContained(const std::string& savePath) const;
    // The first started, not yet completed job whose save path (the archive, despite the
    // parameter's name) equals the argument ignoring case; none otherwise.
    std::shared_ptr<SaveFileInfo> GetFileInfo(const std::string& unzipPath) const;
    // Marks the started job of this save path as cancelled, if there is one.
    void Cancel(const std::string& savePath);

private:
    class ProgressListener;
    class FastListener;

    void RunThread();
    void Save(SaveFileInfo& info);
    void UnZip(SaveFileInfo& info);
    // Unpacks without overwriting, else (on a file-system error such as an existing file)
    // entry by entry with overwrite and progress.
    ZipResult UnZipForFuse(SaveFileInfo& info);
    bool IsContainedLocked(const std::string& savePath) const;
    void OnUnzipProgress(SaveFileInfo& info, float progress, bool success, const std::string& message);
    void OnComplete(SaveFileInfo& info, bool success, const std::string& message);

    mutable std::mutex _lockObjet;
    std::condition_variable _wakeUp;  // a job was queued or a stop was asked for
    std::thread _thread;
    std::atomic<bool> _stopThread{false};
    std::deque<std::shared_ptr<SaveFileInfo>> _saveTable;    // waiting jobs, oldest first
    std::vector<std::shared_ptr<SaveFileInfo>> _unzipTable;  // started and not completed
    std::atomic<std::int32_t> _totalZipEntryCount{0};
    std::atomic<std::int32_t> _currentZipEntryCount{0};
};
