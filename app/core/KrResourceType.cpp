/*
 * Looks the name up by the enumerator's number, so the table must keep the enum's order: 6 gives
 * "Font", 12 gives "12".
 */
#include "core/KrResourceType.h"

#include <array>

std::string ToString(KrResourceType type) {
    static constexpr std::array<const char*, 10> names = {
        "Template", "Material", "Scene", "Table", "AniClip", "AniController", "Font", "Music", "Sound", "Movie"};
    const int value = static_cast<int>(type);
    if (value >= 0 && value < static_cast<int>(names.size())) return names[value];
    return std::to_string(value);
}
