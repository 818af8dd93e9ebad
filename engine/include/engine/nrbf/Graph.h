#pragma once
// A typed object graph as the MS-NRBF binary format stores it: class instances carrying their
// class and library names and their members in declaration order, strings, boxed enums, .NET
// lists (System.Collections.Generic.List`1) and hash tables (System.Collections.Hashtable with
// Int32 keys). The graph is a tree of owned values; every reference-typed value may be null.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine::nrbf {

// The format's primitive type codes. Values hold Boolean, Int32, Int64, Single and Double.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1, Byte = 2, Char = 3, Decimal = 5, Double = 6, Int16 = 7, Int32 = 8, Int64 = 9,
    SByte = 10, Single = 11, TimeSpan = 12, DateTime = 13, UInt16 = 14, UInt32 = 15, UInt64 = 16,
};

struct Type;
using TypePtr = std::shared_ptr<const Type>;

// The declared type of a member or of a list's elements.
struct Type {
    enum class Kind : std::uint8_t { Primitive, String, Enum, Class, List, Hashtable };

    Kind kind = Kind::String;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive
    std::string name;     // Enum, Class: the full type name, e.g. "VxNetwork.CharacterData"
    std::string library;  // Enum, Class: the assembly's full name; empty for mscorlib types
    TypePtr element;      // List: the element type; Hashtable: the value type, when known

    static TypePtr Primitive(PrimitiveType primitive);
    static TypePtr String();
    static TypePtr Enum(std::string name, std::string library = {});
    static TypePtr Class(std::string name, std::string library = {});
    static TypePtr List(TypePtr element);
    static TypePtr Hashtable(TypePtr values = nullptr);
};

struct MemberInfo {
    std::string name;
    TypePtr type;
};

// A class as recorded in the stream; shared by all objects of the class.
struct ClassInfo {
    std::string name;
    std::string library;  // empty for mscorlib classes
    std::vector<MemberInfo> members;

    // Index of the member called `memberName`, or -1.
    int Find(std::string_view memberName) const;
};
using ClassInfoPtr = std::shared_ptr<const ClassInfo>;

// A boxed enum: the enum's type (Kind::Enum) and its Int32 value.
struct EnumValue {
    TypePtr type;
    std::int32_t value = 0;
};

struct Object;
struct List;
struct Hashtable;

// std::monostate is null. A string is either held (std::string) or borrowed
// (std::string_view) from storage that outlives the graph, as when typed records are written.
using Value = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double,
                           std::string, std::string_view, EnumValue, std::unique_ptr<Object>,
                           std::unique_ptr<List>, std::unique_ptr<Hashtable>>;

struct Object {
    ClassInfoPtr classInfo;
    std::vector<Value> members;  // parallel to classInfo->members
};

struct List {
    TypePtr element;
    std::vector<Value> items;
};

// Entries in stored order.
struct Hashtable {
    std::vector<std::pair<std::int32_t, Value>> entries;
};

inline bool IsNull(const Value& value) { return std::holds_alternative<std::monostate>(value); }

// The text of a held or borrowed string; nothing when the value is no string.
inline std::optional<std::string_view> TextOf(const Value& value) {
    if (const auto* held = std::get_if<std::string>(&value)) return std::string_view(*held);
    if (const auto* borrowed = std::get_if<std::string_view>(&value)) return *borrowed;
    return std::nullopt;
}

// An object of `classInfo` with every member null.
Value MakeObject(ClassInfoPtr classInfo);
Value MakeList(TypePtr element, std::vector<Value> items = {});
Value MakeHashtable(std::vector<std::pair<std::int32_t, Value>> entries = {});

// "null", "Boolean", "Int32", "String", "Enum", "Object VxNetwork.Event", "List", ... for messages.
std::string DescribeValue(const Value& value);
// "Int64", "String", "VxNetwork.Notice", "List<String>", ... for messages.
std::string DescribeType(const Type& type);

}  // namespace engine::nrbf
