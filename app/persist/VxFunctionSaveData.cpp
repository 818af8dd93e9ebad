/*
 * Converts save objects to bytes and back. Saving maps the object to a graph, encodes it and
 * replaces the file in one step; loading reads the whole file, decodes it and maps it back to the
 * type asked for. Loading tells three failures apart: a missing file gives nothing, undecodable
 * contents are renamed out of the way and give nothing, and a file that cannot be opened or read
 * throws.
 */
#include "persist/VxFunction.h"

#include "core/FileConstants.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/nrbf/Document.h"
#include "engine/nrbf/Encoder.h"
#include "persist/SaveFileSchema.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The whole file, or nothing when it does not exist.
std::optional<std::string> ReadFileIfPresent(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOENT alone counts as missing. Another error, such as EACCES, throws, so that existing
        // data is not mistaken for a first start.
        if (errno == ENOENT) return std::nullopt;
        throw engine::FileError(fmt::format("cannot open {0}: {1}", path, std::strerror(errno)));
    }
    std::string bytes;
    struct stat info {};
    // The size is just a reservation hint. The loop below reads to end of file, so a failed fstat
    // or a changing size does no harm.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            // Saved first, because close may overwrite errno.
            const int error = errno;
            ::close(fd);
            throw engine::FileError(fmt::format("cannot read {0}: {1}", path, std::strerror(error)));
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

// Keeps an undecodable file for inspection and out of the way of the next start.
void SetAside(std::string_view fileName, const std::string& path, const std::string& reason) {
    const std::string corrupt = path + ".corrupt";
    // rename replaces an earlier ".corrupt" file, so one damaged copy is kept per save file. If it
    // fails, the damaged file stays in place and the next load meets it again.
    if (::rename(path.c_str(), corrupt.c_str()) == 0) {
        engine::log::Error("Save file {0} cannot be read ({1}); moved it to {2} and continuing without it", fileName,
                           reason, corrupt);
    } else {
        engine::log::Error("Save file {0} cannot be read ({1}) and could not be moved to {2} ({3}); continuing without it",
                           fileName, reason, corrupt, std::strerror(errno));
    }
}

}  // namespace

template <class T>
void VxFunction::SaveData(std::string_view fileName, const T& data) {
    const std::string path = FileConstants::GetPathForDocumentsFile(fileName);
    engine::WriteFileAtomically(path, engine::nrbf::Encode(SaveFileSchema::ToGraph(data)));
}

template <class T>
std::optional<T> VxFunction::LoadData(std::string_view fileName, bool& loadSuccess) {
    // Cleared before anything can fail, so an exception also leaves it false.
    loadSuccess = false;
    const std::string path = FileConstants::GetPathForDocumentsFile(fileName);
    std::optional<std::string> bytes = ReadFileIfPresent(path);
    // A zero-byte file does not return here: it holds an empty string and goes on to the decoder.
    if (!bytes) return std::nullopt;
    std::string reason;
    try {
        engine::nrbf::Document document(*bytes);
        std::optional<T> data = SaveFileSchema::FromDocument<T>(document);
        loadSuccess = true;
        return data;
    } catch (const engine::nrbf::FormatError& error) {
        reason = error.what();
    } catch (const SchemaMismatch& error) {
        reason = error.what();
    }
    SetAside(fileName, path, reason);
    return std::nullopt;
}

// The template bodies live in this source file, so other files can link to just these
// instantiations. A new save type needs a SaveData and a LoadData line here.
template void VxFunction::SaveData(std::string_view, const VxNetwork::VersionInfoResult&);
template void VxFunction::SaveData(std::string_view, const std::vector<VxNetwork::CharacterData>&);
template void VxFunction::SaveData(std::string_view, const std::vector<VxNetwork::CategoryData>&);
template void VxFunction::SaveData(std::string_view, const VxLocalNotification::NotificationTable&);
template std::optional<VxNetwork::VersionInfoResult> VxFunction::LoadData(std::string_view, bool&);
template std::optional<std::vector<VxNetwork::CharacterData>> VxFunction::LoadData(std::string_view, bool&);
template std::optional<std::vector<VxNetwork::CategoryData>> VxFunction::LoadData(std::string_view, bool&);
template std::optional<VxLocalNotification::NotificationTable> VxFunction::LoadData(std::string_view, bool&);
