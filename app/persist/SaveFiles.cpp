/*
 * Saves and loads whole files in the data directory. Saving streams the records through an atomic
 * writer, and loading maps the file, parses it and converts it to the typed records. Decoding
 * errors are caught here and become an empty result with the file moved aside, while file errors
 * pass through to the caller.
 */
#include "persist/SaveFiles.h"

#include "core/FileConstants.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/MappedFile.h"
#include "engine/nrbf/Document.h"
#include "persist/SaveFileSchema.h"
#include "persist/SaveFileWriter.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Keeps an undecodable file for inspection and out of the way of the next start.
void SetAside(std::string_view fileName, const std::string& path, const std::string& reason) {
    const std::string corrupt = path + ".corrupt";
    // POSIX rename replaces an existing target, so a newer ".corrupt" file takes the place of an
    // earlier one.
    if (::rename(path.c_str(), corrupt.c_str()) == 0) {
        engine::log::Error("Save file {0} cannot be read ({1}); moved it to {2} and continuing without it", fileName,
                           reason, corrupt);
    } else {
        engine::log::Error("Save file {0} cannot be read ({1}) and could not be moved to {2} ({3}); continuing without it",
                           fileName, reason, corrupt, std::strerror(errno));
    }
}

}  // namespace

namespace SaveFiles {

template <class T>
void SaveData(std::string_view fileName, const T& data) {
    const std::string path = FileConstants::GetPathForDocumentsFile(fileName);
    engine::AtomicFileWriter file(path);
    SaveFileWriter::Write(data, [&file](std::string_view bytes) { file.Write(bytes); });
    // Not reached if writing throws, so a partly written file is never committed.
    file.Commit();
}

template <class T>
std::optional<T> LoadData(std::string_view fileName, bool& loadSuccess) {
    loadSuccess = false;
    const std::string path = FileConstants::GetPathForDocumentsFile(fileName);
    engine::RemoveStaleTemporaryFiles(path);
    std::optional<engine::MappedFile> file = engine::MappedFile::OpenIfExists(path);
    if (!file) return std::nullopt;
    // Declared outside the try block because the exception, and the text it owns, is gone once its
    // handler ends.
    std::string reason;
    try {
        // The document is built on the mapped bytes, so the mapping must outlive it. Its scope
        // ends with the try block, before the mapping is released.
        engine::nrbf::Document document(file->bytes());
        std::optional<T> data = SaveFileSchema::FromDocument<T>(document);
        loadSuccess = true;
        return data;
    } catch (const engine::nrbf::FormatError& error) {
        reason = error.what();
    } catch (const SchemaMismatch& error) {
        reason = error.what();
    }
    // Releases the mapping before the file is renamed.
    file.reset();
    SetAside(fileName, path, reason);
    return std::nullopt;
}

// The templates are defined in this source file, so other files can link only against the types
// instantiated here. A new root type needs a line in both groups.
template void SaveData(std::string_view, const VxNetwork::VersionInfoResult&);
template void SaveData(std::string_view, const std::vector<VxNetwork::CharacterData>&);
template void SaveData(std::string_view, const std::vector<VxNetwork::CategoryData>&);
template void SaveData(std::string_view, const VxLocalNotification::NotificationTable&);
template std::optional<VxNetwork::VersionInfoResult> LoadData(std::string_view, bool&);
template std::optional<std::vector<VxNetwork::CharacterData>> LoadData(std::string_view, bool&);
template std::optional<std::vector<VxNetwork::CategoryData>> LoadData(std::string_view, bool&);
template std::optional<VxLocalNotification::NotificationTable> LoadData(std::string_view, bool&);

}  // namespace SaveFiles
