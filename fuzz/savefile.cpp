// Save files as read at start: the stream parsed in place, then mapped onto one of the four
// record types (the first byte picks which, or the whole graph as values).
#include "engine/nrbf/Document.h"
#include "persist/SaveFileSchema.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        engine::nrbf::Document document(bytes);
        switch (data[0] % 5) {
            case 0: document.ToValue(); break;
            case 1: SaveFileSchema::FromDocument<VxNetwork::VersionInfoResult>(document); break;
            case 2: SaveFileSchema::FromDocument<std::vector<VxNetwork::CharacterData>>(document); break;
            case 3: SaveFileSchema::FromDocument<std::vector<VxNetwork::CategoryData>>(document); break;
            case 4: SaveFileSchema::FromDocument<VxLocalNotification::NotificationTable>(document); break;
        }
    } catch (const engine::nrbf::FormatError&) {
    } catch (const SchemaMismatch&) {
    }
    return 0;
}
