/*
 * Puts the kind of value a FieldValue holds into words.
 */
#include "engine/reflect/FieldValue.h"

namespace engine {

std::string_view FieldValue::KindName() const {
    // Indexed by the variant's alternative, so the names must follow Variant's order; the
    // assertion compares only the counts.
    static constexpr std::string_view kNames[] = {"nothing", "bool",   "int",    "float",            "text",
                                                  "vector2", "vector3", "vector4", "colour",         "object reference",
                                                  "asset reference", "list", "record"};
    static_assert(std::size(kNames) == std::variant_size_v<Variant>);
    return kNames[value.index()];
}

}  // namespace engine
