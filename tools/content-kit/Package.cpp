/*
 * Turns a list of named byte buffers into a zip archive on disk, and derives a version number from
 * a file's bytes. Entries are added in list order, so the caller's order is part of the result.
 * libzip does the actual writing in zip_close, and every failure on the way there ends in an
 * exception that carries libzip's own text.
 */
#include "Package.h"

#include <zip.h>

#include <stdexcept>

namespace contentkit {
namespace {

constexpr time_t kEntryTime = 1704067200;  // 2024-01-01

}  // namespace

void WritePackage(const std::filesystem::path& file, const std::vector<PackageEntry>& entries) {
    int code = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const std::string message = file.string() + ": cannot be written (" + zip_error_strerror(&error) + ")";
        zip_error_fini(&error);
        throw std::runtime_error(message);
    }
    auto fail = [&](const std::string& what) {
        // The text is copied first, since zip_strerror points into the archive that zip_discard
        // frees.
        const std::string message = file.string() + ": " + what + " (" + zip_strerror(archive) + ")";
        zip_discard(archive);
        throw std::runtime_error(message);
    };
    for (const PackageEntry& entry : entries) {
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index = source ? zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // libzip owns the source only after a successful zip_file_add; until then it has to be
            // freed here.
            if (source) zip_source_free(source);
            fail("cannot add " + entry.name);
        }
        const auto at = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(archive, at, ZIP_CM_STORE, 0) != 0 || zip_file_set_mtime(archive, at, kEntryTime, 0) != 0)
            fail("cannot set up " + entry.name);
    }
    // The buffers are read while the archive is closed, so `entries` must outlive this call.
    if (zip_close(archive) != 0) fail("writing failed");
}

std::int64_t VersionOf(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (std::uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    // Folds higher bits into the low 31 that are kept; 0 becomes 1, so the result stays positive.
    const auto version = static_cast<std::int64_t>((hash ^ (hash >> 31)) & 0x7fffffff);
    return version == 0 ? 1 : version;
}

}  // namespace contentkit
