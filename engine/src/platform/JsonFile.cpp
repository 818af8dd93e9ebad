/*
 * Loads and saves small JSON documents so that a damaged file does not stop the start:
 * LoadJsonFile turns read, parse and content errors alike into a log line and a false answer,
 * after SetAside has renamed the file.
 */
#include "platform/JsonFile.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

#include <fstream>
#include <sstream>

namespace engine::detail {
namespace {

void SetAside(const std::filesystem::path& file, std::string_view what, std::string_view reason) {
    std::filesystem::path aside = file;
    aside += ".corrupt";
    std::error_code ec;
    // On POSIX the rename replaces an earlier ".corrupt" file, so only the latest damaged copy is
    // kept.
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        log::Error("{0} file {1} is damaged ({2}) and could not be moved aside ({3}); starting empty, "
                   "the next save replaces it",
                   what, file.string(), reason, ec.message());
        return;
    }
    log::Error("{0} file {1} is damaged ({2}); moved it to {3} and starting empty", what, file.string(), reason,
               aside.string());
}

}  // namespace

bool LoadJsonFile(const std::filesystem::path& file, std::string_view what,
                  const std::function<void(const nlohmann::json&)>& apply) {
    RemoveStaleTemporaryFiles(file);
    std::error_code ec;
    // Only a clear "does not exist" ends here. When the check itself fails, reading goes on and
    // the failure is logged below.
    if (!std::filesystem::exists(file, ec) && !ec) return false;
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error("cannot be read");
        std::stringstream bytes;
        bytes << in.rdbuf();
        apply(nlohmann::json::parse(bytes.str()));
        return true;
    } catch (const std::exception& error) {
        // The stream was closed as the try block unwound, before the file is renamed.
        SetAside(file, what, error.what());
        return false;
    }
}

void SaveJsonFile(const std::filesystem::path& file, const nlohmann::json& document) {
    WriteFileAtomically(file, document.dump(1, '\t', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace engine::detail
