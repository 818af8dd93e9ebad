/*
 * Compares declared types with each other and with actual values, so that a mismatch is found
 * before anything is written. Names identify classes and enums, together with their library;
 * addresses play no part. The two ValueFits functions build on the same helpers and differ only in
 * what a slot declared as a class may hold.
 */
#include "TypeMatch.h"

namespace engine::nrbf {
namespace {

bool Named(const Type& a, const Type& b) { return a.name == b.name && a.library == b.library; }

// The match is exact, without widening: an Int32 value does not fit an Int64 slot. Primitives not
// listed fit nothing.
bool PrimitiveFits(PrimitiveType type, const Value& value) {
    switch (type) {
        case PrimitiveType::Boolean: return std::holds_alternative<bool>(value);
        case PrimitiveType::Int32: return std::holds_alternative<std::int32_t>(value);
        case PrimitiveType::Int64: return std::holds_alternative<std::int64_t>(value);
        case PrimitiveType::Single: return std::holds_alternative<float>(value);
        case PrimitiveType::Double: return std::holds_alternative<double>(value);
        default: return false;
    }
}

bool IsEnumNamed(const Type& type, const Value& value) {
    const auto* boxed = std::get_if<EnumValue>(&value);
    // A boxed enum without a type matches no name.
    return boxed && boxed->type && Named(*boxed->type, type);
}

bool IsObjectNamed(const Type& type, const Value& value) {
    const auto* object = std::get_if<std::unique_ptr<Object>>(&value);
    return object && (*object)->classInfo && (*object)->classInfo->name == type.name &&
           (*object)->classInfo->library == type.library;
}

}  // namespace

bool SameType(const Type& a, const Type& b) {
    const auto named = [](Type::Kind kind) { return kind == Type::Kind::Enum || kind == Type::Kind::Class; };
    // Must precede the comparison of kinds, which would tell an enum from a class of the same
    // name.
    if (named(a.kind) && named(b.kind)) return Named(a, b);
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case Type::Kind::Primitive: return a.primitive == b.primitive;
        // Recursive, so nested lists are compared down to their innermost element; a missing
        // element type never matches.
        case Type::Kind::List: return a.element && b.element && SameType(*a.element, *b.element);
        default: return true;
    }
}

bool ValueFitsType(const Type& type, const Value& value) {
    switch (type.kind) {
        case Type::Kind::Primitive: return PrimitiveFits(type.primitive, value);
        case Type::Kind::String: return IsNull(value) || TextOf(value).has_value();
        case Type::Kind::Enum: return IsEnumNamed(type, value);
        case Type::Kind::Class: return IsNull(value) || IsObjectNamed(type, value) || IsEnumNamed(type, value);
        case Type::Kind::List: {
            if (IsNull(value)) return true;
            const auto* list = std::get_if<std::unique_ptr<List>>(&value);
            // Compares only the declared element types; the elements themselves are not looked at.
            return list && (*list)->element && type.element && SameType(*(*list)->element, *type.element);
        }
        case Type::Kind::Hashtable: return IsNull(value) || std::holds_alternative<std::unique_ptr<Hashtable>>(value);
    }
    return false;
}

bool ValueFitsListElement(const Type& element, const Value& value) {
    // Only Class differs from a member: here a boxed enum is refused.
    if (element.kind == Type::Kind::Class) return IsNull(value) || IsObjectNamed(element, value);
    return ValueFitsType(element, value);
}

}  // namespace engine::nrbf
