/*
 * Derives a device id as an HMAC-SHA-256 over the salt, keyed by a machine id or, failing that, by
 * a random id kept in the data directory. ReadMachineId decides which key is used, and
 * KeptRandomId makes or reloads the second one. The same key and salt give the same id, while
 * another salt gives another id on the same machine.
 */
#include "engine/platform/DeviceIdentity.h"

#include "KeptRandomId.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Text.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace engine {
namespace {

constexpr std::size_t kMachineIdLength = 32;
constexpr std::size_t kIdBytes = 16;

// The machine id without its line end, when it is 32 hex digits and not all zeros (systemd
// writes "uninitialized" or zeros before the first boot completes).
std::optional<std::string> ReadMachineId(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string id = bytes.str();
    // Cutting to the trimmed length drops the line end in place; without it a valid file of 32
    // digits and a newline would fail the length check.
    id.resize(text::TrimEnd(id).size());
    const bool hex = std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isxdigit(c); });
    // An empty file passes the hex test, since all_of holds for no characters, and is refused here
    // by its length.
    if (id.size() != kMachineIdLength || !hex || id.find_first_not_of('0') == std::string::npos) return std::nullopt;
    return text::ToLower(id);
}

std::string Hex(const unsigned char* bytes, std::size_t count) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        // High half first, so the byte 0xAF becomes "af" and 0x05 keeps its zero as "05".
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0xf];
    }
    return text;
}

}  // namespace

std::string DesktopDeviceId(const DeviceIdentitySources& sources, std::string_view salt) {
    std::optional<std::string> key = ReadMachineId(sources.machineIdFile);
    if (!key) {
        if (sources.dataDirectory.empty())
            throw FileError("no usable machine id in " + sources.machineIdFile.string() +
                            " and no data directory to keep an installation id in");
        key = KeptRandomId(sources.dataDirectory / kInstallationIdFileName, kMachineIdLength, "installation id");
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int digestLength = 0;
    const unsigned char* done =
        HMAC(EVP_sha256(), key->data(), static_cast<int>(key->size()), reinterpret_cast<const unsigned char*>(salt.data()),
             salt.size(), digest.data(), &digestLength);
    if (done == nullptr || digestLength < kIdBytes) throw std::runtime_error("HMAC-SHA-256 failed while deriving the device id");
    // SHA-256 gives 32 bytes; the first 16 are kept, which makes an id of 32 hex digits.
    return Hex(digest.data(), kIdBytes);
}

}  // namespace engine
