#pragma once
// What a parsed MS-NRBF stream is made of, before its values are read: the raw values of
// members and elements, the class descriptions, and the records with ids (Document.h).
#include "Wire.h"
#include "engine/nrbf/Graph.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::nrbf::detail {

static_assert(std::endian::native == std::endian::little, "the format is little-endian");

using wire::BinaryType;
using wire::Record;

// Records written in place (boxed values, records inside members) may nest this deep, and
// graph values this deep. The save files need 6 levels.
inline constexpr int kMaxInlineDepth = 32;
inline constexpr int kMaxGraphDepth = 100;

// Ids of strings written in place point at their raw value rather than at a record.
inline constexpr std::uint32_t kRawIndexFlag = 0x80000000u;

// "record ClassWithId", or "unknown record type 99", for messages.
std::string DescribeRecord(std::uint8_t type);

// A member or element value as read, before references are resolved.
struct Raw {
    struct Span {
        std::uint32_t start;
        std::uint32_t length;
    };
    enum class Tag : std::uint8_t { Null, NullRun, Boolean, Int32, Int64, Single, Double, String, Ref, Node };
    union {
        bool boolean;
        std::int32_t int32;  // Int32, Ref (the id), NullRun (the count)
        std::int64_t int64;
        float single;
        double real;
        std::uint32_t node;  // index into nodes
        Span text;           // String: the bytes in the data
    };
    std::uint32_t offset = 0;  // where it was read
    Tag tag = Tag::Null;

    Raw() : int64(0) {}
};
static_assert(sizeof(Raw) == 16);

// How a member's value is laid out.
struct MemberWire {
    BinaryType binaryType = BinaryType::String;
    PrimitiveType primitive = PrimitiveType::Int32;
};

// One class description of the stream, shared by the records that refer to it.
struct Meta {
    enum class Shape : std::uint8_t { User, Enum, List, Hashtable, OtherSystem };
    ClassInfoPtr info;
    std::vector<MemberWire> wire;
    Shape shape = Shape::User;
    bool untypedMember = false;  // User: a member declared as an object or an array
    TypePtr enumType;            // Enum
    TypePtr listElement;         // List
    int first = -1;              // List: _items; Hashtable: Keys
    int second = -1;             // List: _size; Hashtable: Values
};

// A record that has an object id (other than a string written in place).
struct Node {
    enum class Kind : std::uint8_t { String, Class, ObjectArray, PrimitiveArray };
    Kind kind = Kind::String;
    PrimitiveType primitive = PrimitiveType::Int32;  // PrimitiveArray
    bool used = false;
    std::int32_t id = 0;
    std::uint32_t offset = 0;  // where the record starts
    std::uint32_t meta = 0;    // Class
    std::uint32_t first = 0;   // String, PrimitiveArray: data offset; Class, ObjectArray: first raw
    std::uint32_t count = 0;   // String: bytes; Class: members; ObjectArray: raws; PrimitiveArray: elements
    std::uint32_t length = 0;  // arrays: declared element count
};

}  // namespace engine::nrbf::detail
