#include "network/ZipEntryWriter.h"

#include <fmt/format.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Small enough that the inflated data is still in the processor's cache when it is written,
// large enough for few system calls.
constexpr std::size_t kOutputSize = 256 << 10;
constexpr std::size_t kInputSize = 64 << 10;
constexpr const char* kLongerThanDeclared = "the entry's data is longer than its declared size";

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

std::string WriteError() { return std::strerror(errno); }

// Entries this writer reads raw and inflates itself.
bool ReadsRaw(const zip_stat_t& stat) {
    constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    return (stat.valid & kNeeded) == kNeeded && stat.encryption_method == ZIP_EM_NONE &&
           (stat.comp_method == ZIP_CM_STORE || stat.comp_method == ZIP_CM_DEFLATE);
}

}  // namespace

ZipEntryWriter::ZipEntryWriter(const ZipArchive& archive, std::filesystem::path folder,
                               ExtractionTarget::ExistingFile existing)
    : archive_(archive), folder_(std::move(folder)), existing_(existing) {}

ZipEntryWriter::~ZipEntryWriter() {
    if (inflater_) inflateEnd(&*inflater_);
}

const ZipResult* ZipEntryWriter::Prepare() {
    if (target_) return nullptr;
    std::error_code error;
    target_.emplace(folder_, error);
    if (error) {
        target_.reset();
        openFailure_ = ZipResult::Fail(ZipOutcome::FileError,
                                       fmt::format("Cannot open the folder {0}: {1}", folder_.string(), error.message()));
        return &openFailure_;
    }
    input_.reset(new char[kInputSize]);
    output_.reset(new char[kOutputSize]);
    return nullptr;
}

ZipResult ZipEntryWriter::Write(const zip_stat_t& stat, std::span<const std::string> parts, const std::string& name) {
    if (const ZipResult* failure = Prepare()) return *failure;
    ExtractionTarget::Failure failure;
    const int fd = target_->CreateFile(parts, existing_, failure);
    if (fd < 0) return ZipResult::Fail(ZipOutcome::FileError, failure.Message(), name);
    bool damaged = false;
    std::string reason = Copy(stat, fd, damaged);
    if (::close(fd) != 0 && reason.empty()) {
        reason = WriteError();
        damaged = false;
    }
    if (reason.empty()) return {};
    target_->RemoveFile(parts);
    if (damaged) return ZipResult::Damaged(archive_.Path(), name, reason);
    return ZipResult::Fail(ZipOutcome::FileError,
                           fmt::format("Cannot write the file {0}: {1}", target_->PathOf(parts).string(), reason), name);
}

std::string ZipEntryWriter::Copy(const zip_stat_t& stat, int fd, bool& damaged) {
    const bool raw = ReadsRaw(stat);
    std::string reason;
    ZipArchive::Entry entry = archive_.Open(stat.index, raw, reason);
    damaged = true;
    if (!entry) return reason;

    zip_uint64_t size = 0;
    uLong crc = crc32(0, nullptr, 0);
    if (raw && stat.comp_method == ZIP_CM_DEFLATE) {
        reason = Inflate(entry, fd, stat.size, size, crc, damaged);
        if (!reason.empty()) return reason;
    } else {
        for (;;) {
            const zip_int64_t read = entry.Read(output_.get(), kOutputSize);
            if (read < 0) return entry.Error();
            if (read == 0) break;
            const auto bytes = static_cast<std::size_t>(read);
            if (raw && size + bytes > stat.size) return kLongerThanDeclared;
            crc = crc32_z(crc, reinterpret_cast<const Bytef*>(output_.get()), bytes);
            size += bytes;
            if (!WriteAll(fd, output_.get(), bytes)) {
                damaged = false;
                return WriteError();
            }
        }
    }
    // libzip checks what it inflated itself; raw data is checked here.
    if (raw && size != stat.size) return "the entry's data has the wrong length";
    if (raw && crc != stat.crc) return "CRC error";
    return {};
}

std::string ZipEntryWriter::Inflate(ZipArchive::Entry& entry, int fd, zip_uint64_t expected, zip_uint64_t& size,
                                    uLong& crc, bool& damaged) {
    if (!inflater_) {
        inflater_.emplace();
        std::memset(&*inflater_, 0, sizeof(z_stream));
        if (inflateInit2(&*inflater_, -MAX_WBITS) != Z_OK) {  // raw deflate, as zip stores it
            inflater_.reset();
            return "Zlib error: cannot start inflating";
        }
    } else {
        inflateReset(&*inflater_);
    }
    z_stream& stream = *inflater_;
    stream.avail_in = 0;
    for (int status = Z_OK; status != Z_STREAM_END;) {
        if (stream.avail_in == 0) {
            const zip_int64_t read = entry.Read(input_.get(), kInputSize);
            if (read < 0) return entry.Error();
            if (read == 0) return "Zlib error: unexpected end of data";
            stream.next_in = reinterpret_cast<Bytef*>(input_.get());
            stream.avail_in = static_cast<uInt>(read);
        }
        stream.next_out = reinterpret_cast<Bytef*>(output_.get());
        stream.avail_out = static_cast<uInt>(kOutputSize);
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            return std::string("Zlib error: ") + (stream.msg ? stream.msg : zError(status));
        const std::size_t produced = kOutputSize - stream.avail_out;
        // Stopped before a byte beyond the declared size is written: a deflate bomb fills no disk.
        if (size + produced > expected) return kLongerThanDeclared;
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(output_.get()), produced);
        size += produced;
        if (!WriteAll(fd, output_.get(), produced)) {
            damaged = false;
            return WriteError();
        }
    }
    return {};
}
