#pragma once
// Zip archives for the unzip worker's tests, written with libzip exactly as listed (names are
// not cleaned, so hostile names reach the archive unchanged), and a recorder of one job's
// callbacks, which arrive on the worker thread.
#include "support/Files.h"
#include "support/TestDataDirectory.h"
#include "network/BigFileTransfer.h"

#include <algorithm>
#include <zip.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

struct ArchiveEntry {
    enum class Kind { File, Folder, SymbolicLink };
    std::string name;
    std::string data;
    Kind kind = Kind::File;
    zip_int32_t method = ZIP_CM_DEFLATE;

    static ArchiveEntry Stored(std::string name, std::string data) {
        return {std::move(name), std::move(data), Kind::File, ZIP_CM_STORE};
    }
    static ArchiveEntry Folder(std::string name) { return {std::move(name), {}, Kind::Folder}; }
    static ArchiveEntry Link(std::string name, std::string target) {
        return {std::move(name), std::move(target), Kind::SymbolicLink, ZIP_CM_STORE};
    }
};

// libzip takes a name given as UTF-8 only when it has no control characters other than tab and
// line breaks; a hostile archive's other names are written as raw bytes.
inline zip_flags_t NameEncoding(const std::string& name) {
    const bool control = std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
    });
    return control ? ZIP_FL_ENC_RAW : ZIP_FL_ENC_UTF_8;
}

inline void WriteArchive(const std::filesystem::path& path, const std::vector<ArchiveEntry>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip_open failed for " + path.string());
    for (const ArchiveEntry& entry : entries) {
        zip_int64_t index = -1;
        if (entry.kind == ArchiveEntry::Kind::Folder) {
            // zip_dir_add appends the "/" itself.
            std::string name = entry.name;
            if (name.ends_with('/')) name.pop_back();
            index = zip_dir_add(archive, name.c_str(), NameEncoding(name));
        } else {
            zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
            index = zip_file_add(archive, entry.name.c_str(), source, NameEncoding(entry.name));
            if (index < 0) zip_source_free(source);
        }
        if (index < 0) throw std::runtime_error("cannot add " + entry.name + ": " + zip_strerror(archive));
        const auto at = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(archive, at, entry.method, 0) != 0)
            throw std::runtime_error("cannot compress " + entry.name + ": " + zip_strerror(archive));
        if (entry.kind == ArchiveEntry::Kind::SymbolicLink)
            zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed for " + path.string());
}

// The callbacks of one job. Wait() is a join on the worker with a generous limit, not a
// frame wait.
class JobRecorder {
public:
    struct Progress {
        std::string path;
        float progress;
        bool success;
        std::string message;
    };
    struct Completion {
        std::string path;
        bool success;
        std::string message;
    };

    BigFileTransfer::OnWriteComplete CompleteCallback() {
        return [this](const std::string& path, bool success, const std::string& message) {
            if (onComplete) onComplete();
            std::lock_guard lock(mutex_);
            completions_.push_back({path, success, message});
            changed_.notify_all();
        };
    }
    BigFileTransfer::OnUnZipProgress ProgressCallback() {
        return [this](const std::string& path, float progress, bool success, const std::string& message) {
            std::size_t reports = 0;
            {
                std::lock_guard lock(mutex_);
                progress_.push_back({path, progress, success, message});
                reports = progress_.size();
            }
            if (onProgress) onProgress(reports);
        };
    }

    // The one completion; fails the test when none arrives in time.
    Completion Wait() {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, std::chrono::seconds(60), [this] { return !completions_.empty(); })) {
            ADD_FAILURE() << "the job did not complete";
            return {"", false, "no completion"};
        }
        return completions_.front();
    }
    std::size_t CompletionCount() const {
        std::lock_guard lock(mutex_);
        return completions_.size();
    }
    std::vector<Progress> ProgressReports() const {
        std::lock_guard lock(mutex_);
        return progress_;
    }
    std::vector<float> ProgressValues() const {
        std::vector<float> values;
        for (const Progress& report : ProgressReports()) values.push_back(report.progress);
        return values;
    }

    // Run on the worker, before the report is recorded / with the count of reports so far.
    std::function<void()> onComplete;
    std::function<void(std::size_t reports)> onProgress;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Completion> completions_;
    std::vector<Progress> progress_;
};

// A fresh folder and the worker singleton, destroyed (its thread joined) at the end.
class BigFileTransferFixture : public ::testing::Test {
protected:
    ~BigFileTransferFixture() override { BigFileTransfer::DestroyInstance(); }

    static BigFileTransfer& Transfer() { return BigFileTransfer::Instance(); }
    const std::filesystem::path& Dir() const { return directory_.Path(); }

    void Queue(const std::filesystem::path& archive, const std::filesystem::path& folder, JobRecorder& job) {
        Transfer().WriteAllBytesAsync(std::nullopt, archive.string(), folder.string(), job.CompleteCallback(),
                                      job.ProgressCallback());
    }
    void StartOnce() {
        if (started_) return;
        Transfer().Run();
        started_ = true;
    }
    // Queues one job, starts the worker if needed and waits for the job's completion.
    JobRecorder::Completion Unzip(const std::filesystem::path& archive, const std::filesystem::path& folder,
                                  JobRecorder& job) {
        Queue(archive, folder, job);
        StartOnce();
        return job.Wait();
    }
    JobRecorder::Completion Unzip(const std::filesystem::path& archive, const std::filesystem::path& folder) {
        JobRecorder job;
        return Unzip(archive, folder, job);
    }

private:
    TestDataDirectory directory_;
    bool started_ = false;
};
