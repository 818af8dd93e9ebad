#pragma once
// Record and type codes of the MS-NRBF format and the .NET names the save files use.
#include "engine/nrbf/Graph.h"

#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::nrbf::wire {

enum class Record : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class BinaryArrayType : std::uint8_t { Single = 0 };

inline constexpr std::string_view kMscorlib =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";
inline constexpr std::string_view kHashtableName = "System.Collections.Hashtable";
inline constexpr std::string_view kEnumValueMember = "value__";

// Bytes of a primitive value on the wire; 0 for the kinds values cannot hold.
inline std::size_t PrimitiveSize(PrimitiveType primitive) {
    switch (primitive) {
        case PrimitiveType::Boolean: return 1;
        case PrimitiveType::Int32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::Double: return 8;
        default: return 0;
    }
}

// .NET's List<T> grows from 0 to 4 and then doubles, so n additions leave this capacity.
inline std::int32_t ListCapacity(std::size_t count) {
    if (count == 0) return 0;
    std::int64_t capacity = 4;
    while (capacity < static_cast<std::int64_t>(count)) capacity *= 2;
    return static_cast<std::int32_t>(capacity < INT32_MAX ? capacity : INT32_MAX);
}

// "System.Int32, mscorlib, ...", "VxNetwork.Event, DalboPhone, ..." as generic arguments name
// their types. Returns an empty string for element types a list cannot have.
std::string AssemblyQualifiedName(const Type& type);
// "System.Collections.Generic.List`1[[<element>]]".
std::string ListClassName(const Type& element);

}  // namespace engine::nrbf::wire
