#include "network/ZipEntryWriter.h"

#include <fmt/format.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Small enough that the inflated data is still in the processor's cache when it is written,
// large enough for few system calls.
constexpr std::size_t kBufferSize = 256 << 10;

struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

ZipEntryWriter::ZipEntryWriter(std::filesystem::path archive, std::filesystem::path folder,
                               ExtractionTarget::ExistingFile existing)
    : archivePath_(std::move(archive)), folder_(std::move(folder)), existing_(existing) {}

ZipEntryWriter::~ZipEntryWriter() = default;

const ZipResult* ZipEntryWriter::Prepare() {
    if (target_) return nullptr;
    if (!archive_) archive_.emplace(archivePath_, openFailure_);
    if (!archive_->Get()) return &openFailure_;
    std::error_code error;
    target_.emplace(folder_, error);
    if (error) {
        target_.reset();
        openFailure_ = ZipResult::Fail(ZipOutcome::FileError,
                                       fmt::format("Cannot open the folder {0}: {1}", folder_.string(), error.message()));
        return &openFailure_;
    }
    buffer_.reset(new char[kBufferSize]);
    return nullptr;
}

ZipResult ZipEntryWriter::Write(zip_uint64_t index, std::span<const std::string> parts, const std::string& name) {
    if (const ZipResult* failure = Prepare()) return *failure;
    ExtractionTarget::Failure failure;
    const int fd = target_->CreateFile(parts, existing_, failure);
    if (fd < 0) return ZipResult::Fail(ZipOutcome::FileError, failure.Message(), name);
    ZipResult result = Copy(index, fd, parts, name);
    if (::close(fd) != 0 && result.outcome == ZipOutcome::Done)
        result = ZipResult::Fail(ZipOutcome::FileError,
                                 fmt::format("Cannot write the file {0}: {1}", target_->PathOf(parts).string(),
                                             std::strerror(errno)),
                                 name);
    if (result.outcome != ZipOutcome::Done) target_->RemoveFile(parts);
    return result;
}

ZipResult ZipEntryWriter::Copy(zip_uint64_t index, int fd, std::span<const std::string> parts, const std::string& name) {
    Entry entry(zip_fopen_index(archive_->Get(), index, 0));
    if (!entry) return ZipResult::Damaged(archivePath_, name, zip_strerror(archive_->Get()));
    for (;;) {
        const zip_int64_t read = zip_fread(entry.get(), buffer_.get(), kBufferSize);
        if (read < 0) return ZipResult::Damaged(archivePath_, name, zip_file_strerror(entry.get()));
        if (read == 0) return {};
        if (!WriteAll(fd, buffer_.get(), static_cast<std::size_t>(read)))
            return ZipResult::Fail(ZipOutcome::FileError,
                                   fmt::format("Cannot write the file {0}: {1}", target_->PathOf(parts).string(),
                                               std::strerror(errno)),
                                   name);
    }
}
