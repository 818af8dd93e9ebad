/*
 * Opens zip containers through libzip and reads their entries into memory, refusing too large ones
 * before they are opened. An entry goes from Locate, which turns its name into an index, to
 * OpenEntry and then through one or more ReadSome calls that append to the reader's buffer, until
 * Take moves it out. ReadAll walks the same path in one call. Readers share ownership of the
 * archive, so its handle stays open while one of them exists.
 */
#include "ZipArchive.h"

#include <zip.h>

#include <system_error>

namespace engine {
namespace {

std::string ErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to the zip_error_t, so it is copied before zip_error_fini releases it.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string ErrorText(zip_error_t* error) { return zip_error_strerror(error); }

bool CheckSize(std::uint64_t size, std::string& error) {
    if (size <= ZipArchive::kMaxEntryBytes) return true;
    error = "the entry is " + std::to_string(size) + " bytes, more than the " +
            std::to_string(ZipArchive::kMaxEntryBytes) + " an asset may have";
    return false;
}

}  // namespace

std::shared_ptr<ZipArchive> ZipArchive::OpenFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = std::filesystem::exists(file, ec) ? "it is not a regular file" : "the file does not exist";
        return nullptr;
    }
    int code = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        error = ErrorText(code);
        return nullptr;
    }
    return std::shared_ptr<ZipArchive>(new ZipArchive(archive, nullptr));
}

std::shared_ptr<ZipArchive> ZipArchive::OpenMemory(std::vector<std::uint8_t> bytes, std::string& error) {
    // libzip reads from this buffer without copying it, and the 0 below tells it not to free it.
    // The archive object therefore keeps the bytes for as long as its handle is open.
    auto kept = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* source = zip_source_buffer_create(kept->data(), kept->size(), 0, &zipError);
    if (!source) {
        error = ErrorText(&zipError);
        zip_error_fini(&zipError);
        return nullptr;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
    if (!archive) {
        error = ErrorText(&zipError);
        zip_error_fini(&zipError);
        // An archive takes over the source only when opening succeeds, so here it is still ours to
        // free.
        zip_source_free(source);
        return nullptr;
    }
    zip_error_fini(&zipError);
    return std::shared_ptr<ZipArchive>(new ZipArchive(archive, std::move(kept)));
}

// Discarding closes the archive without writing anything. It runs before the members are
// destroyed, so a memory archive's bytes outlive the handle that reads them.
ZipArchive::~ZipArchive() { zip_discard(archive_); }

std::optional<std::uint64_t> ZipArchive::Locate(std::string_view entry) const {
    // The view need not end in a zero, hence the copy. The raw flag compares names as stored,
    // without converting their encoding.
    zip_int64_t index = zip_name_locate(archive_, std::string(entry).c_str(), ZIP_FL_ENC_RAW);
    if (index < 0) return std::nullopt;
    return static_cast<std::uint64_t>(index);
}

std::uint64_t ZipArchive::Size(std::uint64_t index) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Zero stands both for an empty entry and for a size that cannot be determined.
    if (zip_stat_index(archive_, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) return 0;
    return stat.size;
}

bool ZipArchive::ReadAll(std::uint64_t index, std::vector<std::uint8_t>& out, std::string& error) {
    // shared_from_this needs a shared_ptr owner, which both factories provide. `out` is changed
    // only on success.
    std::unique_ptr<Reader> reader = OpenEntry(shared_from_this(), index, error);
    if (!reader || !reader->ReadSome(static_cast<std::size_t>(reader->Size()), error)) return false;
    out = reader->Take();
    return true;
}

std::unique_ptr<ZipArchive::Reader> ZipArchive::OpenEntry(const std::shared_ptr<ZipArchive>& archive,
                                                         std::uint64_t index, std::string& error) {
    const std::uint64_t size = archive->Size(index);
    if (!CheckSize(size, error)) return nullptr;
    zip_file_t* file = zip_fopen_index(archive->archive_, index, 0);
    if (!file) {
        error = zip_strerror(archive->archive_);
        return nullptr;
    }
    return std::unique_ptr<Reader>(new Reader(archive, file, size));
}

ZipArchive::Reader::Reader(std::shared_ptr<ZipArchive> archive, zip_file* file, std::uint64_t size)
    : archive_(std::move(archive)), file_(file), size_(size) {
    bytes_.reserve(size);
}

// The entry is closed here, before the member archive_ gives up its share and possibly discards
// the archive.
ZipArchive::Reader::~Reader() { zip_fclose(file_); }

bool ZipArchive::Reader::ReadSome(std::size_t count, std::string& error) {
    const std::size_t start = bytes_.size();
    // The last slice shrinks to what is left: with 96 of 100 bytes read, a request for 10 reads 4.
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - start));
    bytes_.resize(start + wanted);
    std::size_t done = 0;
    while (done < wanted) {
        zip_int64_t got = zip_fread(file_, bytes_.data() + start + done, wanted - done);
        if (got <= 0) {
            error = got < 0 ? zip_file_strerror(file_) : "the entry ends early";
            // Cuts off the part that was not filled, so that Done() counts only bytes really read.
            bytes_.resize(start + done);
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    // The CRC is checked when the end of the data is read: one more read confirms it.
    if (Finished()) {
        std::uint8_t extra;
        zip_int64_t got = zip_fread(file_, &extra, 1);
        if (got != 0) {
            error = got < 0 ? zip_file_strerror(file_) : "the entry holds more data than its directory says";
            return false;
        }
    }
    return true;
}

}  // namespace engine
