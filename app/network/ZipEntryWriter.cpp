/*
 * Unpacks one entry per Write call. Write opens the target folder on first use, creates the file
 * and passes its descriptor to Copy, which either inflates the data through Inflate or copies what
 * it reads, adding up size and CRC on the way. Both answer with a reason that is empty on success,
 * and damaged tells Write whether to blame the archive or the file system. The folder, buffers and
 * zlib stream are kept from entry to entry, so two threads must not share a writer.
 */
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

// write may take only part of the data, so the rest is offered again until nothing is left, and an
// interrupted call is repeated. On false, errno still holds the cause for WriteError, which must
// be called before anything else changes it.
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
bool ReadsRaw(const engine::ZipEntryInfo& info) {
    return info.method != engine::ZipEntryInfo::Method::Other && !info.encrypted;
}

}  // namespace

// Opens nothing yet. The archive is kept by reference and must outlive the writer.
ZipEntryWriter::ZipEntryWriter(const engine::ZipArchive& archive, std::filesystem::path folder,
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
        // Emptied again so that the next Write retries the folder instead of taking it for open.
        target_.reset();
        openFailure_ = ZipResult::Fail(ZipOutcome::FileError,
                                       fmt::format("Cannot open the folder {0}: {1}", folder_.string(), error.message()));
        return &openFailure_;
    }
    input_.reset(new char[kInputSize]);
    output_.reset(new char[kOutputSize]);
    return nullptr;
}

ZipResult ZipEntryWriter::Write(const engine::ZipEntryInfo& info, std::span<const std::string> parts) {
    const std::string& name = info.name;
    if (const ZipResult* failure = Prepare()) return *failure;
    ExtractionTarget::Failure failure;
    const int fd = target_->CreateFile(parts, existing_, failure);
    // Returning here skips RemoveFile, so a file this call did not create is left in place.
    if (fd < 0) return ZipResult::Fail(ZipOutcome::FileError, failure.Message(), name);
    bool damaged = false;
    std::string reason = Copy(info, fd, damaged);
    // Some file systems report a failed write only at close. An earlier reason from Copy takes
    // precedence, and damaged has to be cleared because Copy leaves it true on success.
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

std::string ZipEntryWriter::Copy(const engine::ZipEntryInfo& info, int fd, bool& damaged) {
    const bool raw = ReadsRaw(info);
    std::string reason;
    engine::ZipArchive::Entry entry = archive_.Open(info.index, raw, reason);
    // The archive is blamed by default; only the failed writes below and in Inflate turn this to
    // false.
    damaged = true;
    if (!entry) return reason;

    std::uint64_t size = 0;
    uLong crc = crc32(0, nullptr, 0);
    if (raw && info.method == engine::ZipEntryInfo::Method::Deflated) {
        reason = Inflate(entry, fd, info.size, size, crc, damaged);
        if (!reason.empty()) return reason;
    } else {
        for (;;) {
            const std::int64_t read = entry.Read(output_.get(), kOutputSize);
            if (read < 0) return entry.Error();
            if (read == 0) break;
            const auto bytes = static_cast<std::size_t>(read);
            // Tested before the write: with 100 bytes declared and 90 written, a read of 20 is
            // refused and none of it reaches the file.
            if (raw && size + bytes > info.size) return kLongerThanDeclared;
            crc = crc32_z(crc, reinterpret_cast<const Bytef*>(output_.get()), bytes);
            size += bytes;
            if (!WriteAll(fd, output_.get(), bytes)) {
                damaged = false;
                return WriteError();
            }
        }
    }
    // libzip checks what it inflated itself; raw data is checked here.
    if (raw && size != info.size) return "the entry's data has the wrong length";
    if (raw && crc != info.crc) return "CRC error";
    return {};
}

std::string ZipEntryWriter::Inflate(engine::ZipArchive::Entry& entry, int fd, std::uint64_t expected,
                                    std::uint64_t& size, uLong& crc, bool& damaged) {
    if (!inflater_) {
        inflater_.emplace();
        std::memset(&*inflater_, 0, sizeof(z_stream));
        if (inflateInit2(&*inflater_, -MAX_WBITS) != Z_OK) {  // raw deflate, as zip stores it
            // An empty optional keeps the destructor from ending a stream that never started and
            // lets the next entry try again.
            inflater_.reset();
            return "Zlib error: cannot start inflating";
        }
    } else {
        inflateReset(&*inflater_);
    }
    z_stream& stream = *inflater_;
    // Drops input left from an entry that failed midway, which would otherwise be fed to this one.
    stream.avail_in = 0;
    for (int status = Z_OK; status != Z_STREAM_END;) {
        if (stream.avail_in == 0) {
            const std::int64_t read = entry.Read(input_.get(), kInputSize);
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
        // avail_out is the room left over: of 262144 bytes, 200000 left means 62144 produced.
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
