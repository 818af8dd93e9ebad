/*
 * Keeps the in-memory preferences in a JSON file, read once at construction and rewritten whole on
 * Save. The revision counter of the base store tells whether anything changed since the last load
 * or successful write.
 */
#include "engine/platform/FilePreferenceStore.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "platform/JsonFile.h"

#include <limits>
#include <stdexcept>

namespace engine {
namespace {

MemoryPreferenceStore::Values ParseValues(const nlohmann::json& document) {
    // One unsuitable entry rejects the whole document: the throw reaches LoadJsonFile, which sets
    // the file aside. As ParseValues runs to its end before ReplaceValues is called, no partial
    // set gets in. An integer must fit an int, so 2147483648 is refused, as is 1.5.
    if (!document.is_object()) throw std::invalid_argument("not a JSON object");
    MemoryPreferenceStore::Values values;
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            values.emplace(key, value.get<std::string>());
        } else if (value.is_number_integer() && value >= std::numeric_limits<int>::min() &&
                   value <= std::numeric_limits<int>::max()) {
            values.emplace(key, value.get<int>());
        } else {
            throw std::invalid_argument("the value of \"" + key + "\" is neither an integer nor a text");
        }
    }
    return values;
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    detail::LoadJsonFile(file_, "preferences", [this](const nlohmann::json& document) {
        ReplaceValues(ParseValues(document));
    });
    // Taken after loading, so the values just read do not count as changes to save.
    savedRevision_ = Revision();
}

void FilePreferenceStore::Save() {
    MemoryPreferenceStore::Save();
    if (Revision() == savedRevision_) return;
    nlohmann::json document = nlohmann::json::object();
    for (const auto& entry : AllValues()) {
        const auto& key = entry.first;
        std::visit([&document, &key](const auto& held) { document[key] = held; }, entry.second);
    }
    try {
        detail::SaveJsonFile(file_, document);
        // Moved on only after the write succeeded; after a failure the revisions still differ and
        // the next Save tries again.
        savedRevision_ = Revision();
    } catch (const FileError& error) {
        log::Error("preferences not saved: {0}. Check the free space and permissions of the data directory; "
                   "the changes are kept and saved again with the next save",
                   error.what());
    }
}

}  // namespace engine
