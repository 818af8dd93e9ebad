#include "network/BigFileTransfer.h"

#include "network/ZipEntryName.h"
#include "network/ZipExtractor.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// The worker looks at its queue this often when nothing wakes it earlier.
constexpr std::chrono::milliseconds kPollInterval{10};

// Callbacks identify a job by its unzip folder, or by the save path when there is nothing to
// unpack.
const std::string& CallbackPath(const BigFileTransfer::SaveFileInfo& info) {
    return info._unzipPath.empty() ? info._savePath : info._unzipPath;
}

}  // namespace

BigFileTransfer::SaveFileInfo::SaveFileInfo(std::optional<std::vector<std::uint8_t>> saveData, std::string savePath,
                                            std::string unzipPath, OnWriteComplete callback,
                                            OnUnZipProgress unzipCallback)
    : _savePath(std::move(savePath)),
      _saveData(std::move(saveData)),
      _unzipPath(std::move(unzipPath)),
      _callback(std::move(callback)),
      _unzipCallback(std::move(unzipCallback)) {}

bool BigFileTransfer::SaveFileInfo::EqualSavePath(const std::string& savePath) const {
    return engine::text::EqualsIgnoringCase(_savePath, savePath);
}

// The one-call extraction: no progress; stops early only when the job is cancelled or the
// worker is asked to end.
class BigFileTransfer::FastListener : public ZipExtractor::Listener {
public:
    FastListener(BigFileTransfer& owner, SaveFileInfo& info) : owner_(owner), info_(info) {}
    bool FileWritten() override { return !info_._cancel && !owner_._stopThread; }

private:
    BigFileTransfer& owner_;
    SaveFileInfo& info_;
};

// The entry-by-entry extraction: counts the files and reports progress after each.
class BigFileTransfer::ProgressListener : public ZipExtractor::Listener {
public:
    ProgressListener(BigFileTransfer& owner, SaveFileInfo& info) : owner_(owner), info_(info) {}
    void Opened(std::int64_t entries) override {
        // Both counters belong to the owner, not the job, so they are set anew for each archive
        // opened.
        owner_._currentZipEntryCount = 0;
        owner_._totalZipEntryCount = static_cast<std::int32_t>(entries);
    }
    bool FileWritten() override {
        const std::int64_t current = ++owner_._currentZipEntryCount;
        // Whole percent, rounded down: file 1 of 3 gives 33 and is reported as 0.33. The lower
        // bound of 1 keeps an entry count of zero from dividing by zero.
        const std::int64_t percent = current * 100 / std::max<std::int32_t>(owner_._totalZipEntryCount, 1);
        owner_.OnUnzipProgress(info_, static_cast<float>(percent) * 0.01f, true, "");
        return !info_._cancel && !owner_._stopThread;
    }

private:
    BigFileTransfer& owner_;
    SaveFileInfo& info_;
};

// The worker uses this object's members, and destroying a std::thread that is still joinable ends
// the process, so it is joined first.
BigFileTransfer::~BigFileTransfer() { StopThread(); }

void BigFileTransfer::StartThread() {
    StopThread();
    _stopThread = false;
    try {
        _thread = std::thread([this] { RunThread(); });
        engine::log::Debug("BigFileTransfer StartThread!!!");
    } catch (const std::exception& error) {
        engine::log::Error("BigFileTransfer cannot start its worker thread: {0}. Queued packages are not unpacked.",
                           error.what());
    }
}

void BigFileTransfer::StopThread() {
    {
        // Set under the lock so that the worker cannot test the flag, find it false and start
        // waiting just after the notification has passed.
        std::lock_guard lock(_lockObjet);
        _stopThread = true;
    }
    _wakeUp.notify_all();
    // Waits for the worker; an extraction in progress ends at its next file check. Jobs still in
    // _saveTable stay there for a later StartThread.
    if (_thread.joinable()) _thread.join();
    _thread = std::thread();
}

void BigFileTransfer::WriteAllBytesAsync(std::optional<std::vector<std::uint8_t>> saveData, const std::string& savePath,
                                         const std::string& unzipPath, OnWriteComplete callback,
                                         OnUnZipProgress progressCallback) {
    {
        std::lock_guard lock(_lockObjet);
        // Checking and adding happen under one lock, so two callers cannot both queue the same
        // path. A refused duplicate is logged and its callbacks are never called.
        if (IsContainedLocked(savePath)) {
            engine::log::Error("WriteAllBytesAsync already contained: {0}", savePath);
            return;
        }
        _saveTable.push_back(std::make_shared<SaveFileInfo>(std::move(saveData), savePath, unzipPath,
                                                            std::move(callback), std::move(progressCallback)));
        engine::log::Info("WriteAllBytesAsync add queue: {0}", savePath);
    }
    _wakeUp.notify_all();
}

bool BigFileTransfer::IsContained(const std::string& savePath) const {
    std::lock_guard lock(_lockObjet);
    return IsContainedLocked(savePath);
}

// The caller must already hold _lockObjet; WriteAllBytesAsync uses this form because it has taken
// the lock itself.
bool BigFileTransfer::IsContainedLocked(const std::string& savePath) const {
    return std::ranges::any_of(_saveTable, [&](const auto& info) { return info->EqualSavePath(savePath); });
}

// Searches the started jobs and compares the argument with each one's save path. The shared
// pointer keeps the job alive for the caller even if it completes meanwhile.
std::shared_ptr<BigFileTransfer::SaveFileInfo> BigFileTransfer::GetFileInfo(const std::string& unzipPath) const {
    std::lock_guard lock(_lockObjet);
    const auto found =
        std::ranges::find_if(_unzipTable, [&](const auto& info) { return info->EqualSavePath(unzipPath); });
    return found == _unzipTable.end() ? nullptr : *found;
}

void BigFileTransfer::Cancel(const std::string& savePath) {
    // Extraction ends at the next file boundary, not at once. A path without a started job changes
    // nothing.
    if (const std::shared_ptr<SaveFileInfo> info = GetFileInfo(savePath)) info->_cancel = true;
}

void BigFileTransfer::RunThread() {
    while (!_stopThread) {
        std::shared_ptr<SaveFileInfo> info;
        {
            std::unique_lock lock(_lockObjet);
            _wakeUp.wait_for(lock, kPollInterval, [this] { return _stopThread || !_saveTable.empty(); });
            // A timeout with an empty queue also arrives here; continue drops the lock and tests
            // the stop flag again.
            if (_stopThread || _saveTable.empty()) continue;
            info = std::move(_saveTable.front());
            _saveTable.pop_front();
            // Listed as started in the same step, so that a job is always in one of the two
            // lists until it completes and a cancel cannot fall between them.
            if (!info->_unzipPath.empty()) _unzipTable.push_back(info);
        }
        // Runs after the lock is released; the local shared pointer keeps the job alive until Save
        // returns.
        Save(*info);
    }
}

void BigFileTransfer::Save(SaveFileInfo& info) {
    if (info._unzipPath.empty()) {
        OnComplete(info, true, "");
        return;
    }
    UnZip(info);
}

void BigFileTransfer::UnZip(SaveFileInfo& info) {
    std::string failure;
    std::string entry;  // the entry the failure concerns, if any
    bool cancelled = false;
    try {
        std::error_code error;
        std::filesystem::create_directories(info._unzipPath, error);
        const ZipExtractor::Result result =
            error ? ZipExtractor::Result::Fail(ZipOutcome::FileError,
                                               ExtractionTarget::Failure{error, info._unzipPath, true}.Message())
                  : UnZipForFuse(info);
        cancelled = info._cancel;
        if (result.outcome == ZipOutcome::Stopped && !cancelled) {
            failure = "Unpacking was interrupted because the unzip worker stopped; the package is kept for another try.";
        } else if (result.outcome != ZipOutcome::Done && result.outcome != ZipOutcome::Stopped) {
            failure = result.message;
            entry = result.entry;
        } else if (std::filesystem::remove(info._savePath, error); error) {
            failure = fmt::format("Cannot delete the package {0}: {1}", info._savePath, error.message());
        }
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!failure.empty()) {
        if (entry.empty())
            engine::log::Error("UnZip failed: {0}: {1}", info._savePath, failure);
        else
            engine::log::Error("UnZip failed: {0}, entry \"{1}\": {2}", info._savePath, ZipEntryName::Printable(entry),
                               failure);
        OnComplete(info, false, failure);
        return;
    }
    engine::log::Info("UnZip info._savePath: {0}. canceled: {1}", info._savePath, cancelled);
    OnComplete(info, !cancelled, "");
}

ZipResult BigFileTransfer::UnZipForFuse(SaveFileInfo& info) {
    FastListener fast(*this, info);
    ZipExtractor::Result result = ZipExtractor::Extract(info._savePath, info._unzipPath,
                                                        {.existing = ExtractionTarget::ExistingFile::Refuse}, fast);
    if (result.outcome != ZipExtractor::Outcome::FileError) return result;
    ProgressListener progress(*this, info);
    return ZipExtractor::Extract(info._savePath, info._unzipPath, {.existing = ExtractionTarget::ExistingFile::Replace},
                                 progress);
}

void BigFileTransfer::OnUnzipProgress(SaveFileInfo& info, float progress, bool success, const std::string& message) {
    if (!info._unzipCallback) return;
    try {
        // Capped at 0.99, so even the last file's 100 percent does not read as finished;
        // OnComplete tells that. A throwing callback is logged and unpacking goes on.
        info._unzipCallback(CallbackPath(info), std::clamp(progress, 0.0f, 0.99f), success, message);
    } catch (const std::exception& error) {
        engine::log::Error("BigFileTransfer progress callback for {0} failed: {1}", info._savePath, error.what());
    }
}

void BigFileTransfer::OnComplete(SaveFileInfo& info, bool success, const std::string& message) {
    // One report per job: the callback is moved out before it runs.
    if (OnWriteComplete callback = std::exchange(info._callback, nullptr)) {
        try {
            callback(CallbackPath(info), success, message);
        } catch (const std::exception& error) {
            engine::log::Error("BigFileTransfer completion callback for {0} failed: {1}", info._savePath,
                               error.what());
        }
    }
    // Locked only after the callback has returned, so the callback can queue another job without
    // deadlock. The entry is found by address, which stays valid because RunThread still holds the
    // job.
    std::lock_guard lock(_lockObjet);
    std::erase_if(_unzipTable, [&](const auto& listed) { return listed.get() == &info; });
}
