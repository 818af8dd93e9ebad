/*
 * Builds the type descriptions and values that make up a graph, and words them for error messages.
 * The factories only fill in fields and take over what they are given; whether a value suits its
 * declared type is left to the encoder. The describing functions accept incomplete values and
 * types and print a question mark for a missing part, since they are used to report just such
 * input.
 */
#include "engine/nrbf/Graph.h"

#include "engine/nrbf/FormatError.h"

#include <fmt/format.h>

namespace engine::nrbf {

// Each call makes a new Type, so equal types can sit at different addresses and must be compared
// by content.
TypePtr Type::Primitive(PrimitiveType primitive) {
    auto type = std::make_shared<Type>();
    type->kind = Kind::Primitive;
    type->primitive = primitive;
    return type;
}

// One shared instance, created on the first call. It is a default-constructed Type, so this
// depends on String being the default kind.
TypePtr Type::String() {
    static const TypePtr string = std::make_shared<Type>();
    return string;
}

TypePtr Type::Enum(std::string name, std::string library) {
    auto type = std::make_shared<Type>();
    type->kind = Kind::Enum;
    type->name = std::move(name);
    type->library = std::move(library);
    return type;
}

TypePtr Type::Class(std::string name, std::string library) {
    auto type = std::make_shared<Type>();
    type->kind = Kind::Class;
    type->name = std::move(name);
    type->library = std::move(library);
    return type;
}

TypePtr Type::List(TypePtr element) {
    auto type = std::make_shared<Type>();
    type->kind = Kind::List;
    type->element = std::move(element);
    return type;
}

// Reuses the element field for the type of the values; keys have no type of their own because they
// are Int32 throughout.
TypePtr Type::Hashtable(TypePtr values) {
    auto type = std::make_shared<Type>();
    type->kind = Kind::Hashtable;
    type->element = std::move(values);
    return type;
}

// Exact, case-sensitive search from the front: with a repeated name the first position wins, and
// -1 means not found. The result also indexes Object::members, which runs parallel to this list.
int ClassInfo::Find(std::string_view memberName) const {
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == memberName) return static_cast<int>(i);
    }
    return -1;
}

Value MakeObject(ClassInfoPtr classInfo) {
    auto object = std::make_unique<Object>();
    // Must come before the move below, which leaves classInfo null. The object gets one slot per
    // declared member, the count the encoder insists on. A null classInfo is not accepted.
    object->members.resize(classInfo->members.size());
    object->classInfo = std::move(classInfo);
    return object;
}

Value MakeList(TypePtr element, std::vector<Value> items) {
    auto list = std::make_unique<List>();
    list->element = std::move(element);
    list->items = std::move(items);
    return list;
}

// Keeps the entries in the order given, which later acts as the insertion order of the keys.
// Repeated keys are not looked for here.
Value MakeHashtable(std::vector<std::pair<std::int32_t, Value>> entries) {
    auto hashtable = std::make_unique<Hashtable>();
    hashtable->entries = std::move(entries);
    return hashtable;
}

namespace {

const char* PrimitiveName(PrimitiveType primitive) {
    switch (primitive) {
        case PrimitiveType::Boolean: return "Boolean";
        case PrimitiveType::Byte: return "Byte";
        case PrimitiveType::Char: return "Char";
        case PrimitiveType::Decimal: return "Decimal";
        case PrimitiveType::Double: return "Double";
        case PrimitiveType::Int16: return "Int16";
        case PrimitiveType::Int32: return "Int32";
        case PrimitiveType::Int64: return "Int64";
        case PrimitiveType::SByte: return "SByte";
        case PrimitiveType::Single: return "Single";
        case PrimitiveType::TimeSpan: return "TimeSpan";
        case PrimitiveType::DateTime: return "DateTime";
        case PrimitiveType::UInt16: return "UInt16";
        case PrimitiveType::UInt32: return "UInt32";
        case PrimitiveType::UInt64: return "UInt64";
    }
    // Reached when the number held is not one of the named enumerators, as can happen after a
    // cast.
    return "unknown primitive";
}

// Visitor for std::visit, which needs an overload for each alternative a Value can hold.
struct Describer {
    std::string operator()(const std::monostate&) const { return "null"; }
    std::string operator()(bool) const { return "Boolean"; }
    std::string operator()(std::int32_t) const { return "Int32"; }
    std::string operator()(std::int64_t) const { return "Int64"; }
    std::string operator()(float) const { return "Single"; }
    std::string operator()(double) const { return "Double"; }
    std::string operator()(const std::string&) const { return "String"; }
    std::string operator()(const std::string_view&) const { return "String"; }
    // Tolerates a missing type, because the value may be described before anything has checked it.
    std::string operator()(const EnumValue& value) const {
        return "enum " + (value.type ? value.type->name : std::string("?"));
    }
    std::string operator()(const std::unique_ptr<Object>& object) const {
        return "object " + (object && object->classInfo ? object->classInfo->name : std::string("?"));
    }
    std::string operator()(const std::unique_ptr<List>&) const { return "List"; }
    std::string operator()(const std::unique_ptr<Hashtable>&) const { return "Hashtable"; }
};

}  // namespace

std::string DescribeValue(const Value& value) { return std::visit(Describer{}, value); }

// Calls itself for list elements, so a list of lists of Int32 gives "List<List<Int32>>". The value
// type of a hash table is left out.
std::string DescribeType(const Type& type) {
    switch (type.kind) {
        case Type::Kind::Primitive: return PrimitiveName(type.primitive);
        case Type::Kind::String: return "String";
        case Type::Kind::Enum:
        case Type::Kind::Class: return type.name;
        case Type::Kind::List: return "List<" + (type.element ? DescribeType(*type.element) : "?") + ">";
        case Type::Kind::Hashtable: return "Hashtable";
    }
    return "unknown type";
}

// Appends the position to the text, as in "bad record (at byte 17)", and keeps the number
// separately in offset_.
FormatError::FormatError(const std::string& what, std::size_t offset)
    : std::runtime_error(fmt::format("{0} (at byte {1})", what, offset)), offset_(offset) {}

}  // namespace engine::nrbf
