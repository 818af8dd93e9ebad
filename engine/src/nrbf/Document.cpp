/*
 * Decodes a binary-serialized .NET object graph in two stages. The constructor runs Parse, which
 * stores records up to the message end in flat tables (nodes_, raws_, metas_) and leaves
 * references as ids. Root and ToValue resolve these later through ids_, because a target may
 * follow its reference in the stream. Items and ObjectViews are small handles into the tables, so
 * they need the Document's Impl and the caller's bytes to stay alive. Reading changes state: Take
 * lets an object, list or hash table be opened once, and Charge adds to a memory budget.
 */
#include "engine/nrbf/Document.h"

#include "IdTable.h"
#include "Wire.h"
#include "engine/nrbf/Decoder.h"

#include <fmt/format.h>

#include <array>
#include <bit>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace engine::nrbf {
namespace {

// Fixed copies bytes from the data straight into numbers, and Bits and FromBits keep narrow values
// in the low bytes of a 64-bit payload. On a big-endian host the numbers would come out
// byte-swapped, so the build stops there.
static_assert(std::endian::native == std::endian::little, "the format is little-endian");

using wire::BinaryType;
using wire::Record;

// Records written in place (boxed values, records inside members) may nest this deep, and
// graph values this deep. The save files need 6 levels.
constexpr int kMaxInlineDepth = 32;
// Checked by ToValue, which recurses once per object, list or table level. A chain of references
// adds no nesting to the stream itself, so kMaxInlineDepth does not bound it and this second limit
// is needed.
constexpr int kMaxGraphDepth = 100;

// Ids of strings written in place point at their raw value rather than at a record.
constexpr std::uint32_t kRawIndexFlag = 0x80000000u;

// The cast accepts any byte, so a code without a case falls out of the switch and gives an empty
// name.
std::string_view RecordName(std::uint8_t type) {
    switch (static_cast<Record>(type)) {
        case Record::SerializedStreamHeader: return "SerializedStreamHeader";
        case Record::ClassWithId: return "ClassWithId";
        case Record::SystemClassWithMembers: return "SystemClassWithMembers";
        case Record::ClassWithMembers: return "ClassWithMembers";
        case Record::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
        case Record::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
        case Record::BinaryObjectString: return "BinaryObjectString";
        case Record::BinaryArray: return "BinaryArray";
        case Record::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
        case Record::MemberReference: return "MemberReference";
        case Record::ObjectNull: return "ObjectNull";
        case Record::MessageEnd: return "MessageEnd";
        case Record::BinaryLibrary: return "BinaryLibrary";
        case Record::ObjectNullMultiple256: return "ObjectNullMultiple256";
        case Record::ObjectNullMultiple: return "ObjectNullMultiple";
        case Record::ArraySinglePrimitive: return "ArraySinglePrimitive";
        case Record::ArraySingleObject: return "ArraySingleObject";
        case Record::ArraySingleString: return "ArraySingleString";
        case Record::MethodCall: return "MethodCall";
        case Record::MethodReturn: return "MethodReturn";
    }
    return {};
}

// Uses the empty name to tell unknown codes apart: 99 gives "unknown record type 99".
std::string DescribeRecord(std::uint8_t type) {
    const std::string_view name = RecordName(type);
    return name.empty() ? fmt::format("unknown record type {0}", type) : fmt::format("record {0}", name);
}

// A member or element value as read, before references are resolved.
struct Raw {
    // Two 32-bit fields fit the 8-byte union; the numbers fit them because Parse turns away data
    // above INT32_MAX bytes.
    struct Span {
        std::uint32_t start;
        std::uint32_t length;
    };
    // Tells which union member is in use. Ref and NullRun share int32, so a 5 there is object id 5
    // under one tag and five nulls under the other.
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
    // For a string written in place this has to be the start of its record, because Place looks
    // for the string's id one byte further on.
    std::uint32_t offset = 0;  // where it was read
    Tag tag = Tag::Null;

    // Clears the full 8 bytes of the union. Together with the default tag this makes a fresh Raw a
    // null, which ReadValue returns as it is for ObjectNull.
    Raw() : int64(0) {}
};
// 8 bytes of union, 4 of offset, 1 of tag and 3 of padding. One Raw is stored per class member and
// per entry of an object array, so a bigger one costs memory across the entire parse.
static_assert(sizeof(Raw) == 16);

// How a member's value is laid out.
struct MemberWire {
    BinaryType binaryType = BinaryType::String;
    // Read from the stream for Primitive and PrimitiveArray; for other binary types it keeps this
    // default and means nothing.
    PrimitiveType primitive = PrimitiveType::Int32;
};

// One class description of the stream, shared by the records that refer to it.
struct Meta {
    // Set by Classify; decides which kind of Item a record becomes. An OtherSystem record is
    // parsed like the others and fails only when ItemOfNode meets it, so one that nothing reaches
    // does not stop the decoding.
    enum class Shape : std::uint8_t { User, Enum, List, Hashtable, OtherSystem };
    ClassInfoPtr info;
    // Runs parallel to info->members: entry i lays out member i.
    std::vector<MemberWire> wire;
    Shape shape = Shape::User;
    bool untypedMember = false;  // User: a member declared as an object or an array
    TypePtr enumType;            // Enum
    TypePtr listElement;         // List
    // Member indexes, counted from the record's first raw. Classify fails if either is still
    // negative for a list or hash table, so ListItems and HashtableEntries use them without
    // another check.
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
    // Exceeds count when a run of nulls is stored as one raw: a reference, a run of 3 nulls and
    // another reference give count 3 and length 5.
    std::uint32_t length = 0;  // arrays: declared element count
};

}  // namespace

// Handles point at this object by address. nodes_, raws_ and metas_ grow only during Parse, and
// the graph-reading methods depend on that when they hold references into them; adding entries
// later would leave those references dangling.
struct Document::Impl {
    // Parsing is finished before the constructor returns, so a malformed record throws here and no
    // half-read Impl exists. Of the 34 scratch buffers, depths 0 to 32 are used.
    explicit Impl(std::string_view data) : data_(data), ids_(data.size()), scratch_(kMaxInlineDepth + 2) {
        // The limit that Charge enforces: 64 bytes per input byte plus 1 MiB, so 1,000 bytes of
        // data may expand to 64,000 + 1,048,576 = 1,112,576 bytes.
        budget_ = 64 * static_cast<std::uint64_t>(data.size()) + (1u << 20);
        // Rough upper estimates for typical streams; growth beyond stays possible.
        nodes_.reserve(data.size() / 64 + 16);
        raws_.reserve(data.size() / 16 + 16);
        Parse();
    }

    // --- reading bytes -----------------------------------------------------------------

    [[noreturn]] static void Fail(const std::string& what, std::size_t offset) { throw FormatError(what, offset); }

    // pos_ must stay at or below the size, or this unsigned difference wraps. Elements respects
    // that when it moves pos_, since it stays inside an array whose extent was checked during the
    // parse.
    std::size_t Remaining() const { return data_.size() - pos_; }

    void Need(std::size_t bytes, std::string_view what) const {
        // Compares with what is left instead of adding to pos_, so a huge request cannot overflow
        // the sum.
        if (Remaining() < bytes) Fail(fmt::format("the data ends inside {0}", what), pos_);
    }

    std::uint8_t U8(std::string_view what) {
        Need(1, what);
        return static_cast<std::uint8_t>(data_[pos_++]);
    }

    // Values lie at arbitrary offsets, where reading through a cast pointer could be misaligned;
    // hence memcpy. pos_ moves only once the length check has passed.
    template <class T>
    T Fixed(std::string_view what) {
        Need(sizeof(T), what);
        T value;
        std::memcpy(&value, data_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return value;
    }

    std::int32_t I32(std::string_view what) { return Fixed<std::int32_t>(what); }

    std::int32_t Count(std::string_view what) {
        // Noted before the read, so that a negative count is reported where it begins and not four
        // bytes later.
        const std::size_t offset = pos_;
        const std::int32_t count = I32(what);
        if (count < 0) Fail(fmt::format("{0} is negative ({1})", what, count), offset);
        return count;
    }

    // A length-prefixed UTF-8 string, as a view into the data.
    std::string_view LengthPrefixed(std::string_view what) {
        const std::size_t offset = pos_;
        std::uint32_t length = 0;
        // Each byte adds seven bits, lowest group first, until one has its top bit clear: 0xAC
        // 0x02 gives 44 + (2 << 7) = 300.
        for (int shift = 0;; shift += 7) {
            // Shifts of 0, 7, 14, 21 and 28 allow five bytes. A sixth would shift a 32-bit number
            // by 35, which C++ leaves undefined.
            if (shift > 28) Fail(fmt::format("the length of {0} is malformed", what), offset);
            const std::uint8_t byte = U8(what);
            length |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) break;
        }
        if (length > INT32_MAX) Fail(fmt::format("the length of {0} is malformed", what), offset);
        // Has to come before substr, which would silently cut an overlong request short, after
        // which pos_ would move past the end.
        if (length > Remaining()) {
            Fail(fmt::format("the length of {0} ({1} bytes) runs past the end of the data", what, length), offset);
        }
        const std::string_view text = data_.substr(pos_, length);
        pos_ += length;
        return text;
    }

    PrimitiveType ReadPrimitiveType(std::string_view what) {
        const std::size_t offset = pos_;
        const std::uint8_t code = U8(what);
        const auto type = static_cast<PrimitiveType>(code);
        // A size of 0 marks a type that is not handled. Stopping it here protects ReadPrimitive,
        // which would read it as a Double, and ReadPrimitiveElements, which multiplies by the
        // size.
        if (wire::PrimitiveSize(type) == 0) {
            Fail(fmt::format("{0} is primitive type {1}, which save files do not use", what, code), offset);
        }
        return type;
    }

    Raw ReadPrimitive(PrimitiveType type) {
        // The offset set here is that of the bare value; for a boxed primitive ReadValue replaces
        // it with the start of the record.
        Raw raw;
        raw.offset = static_cast<std::uint32_t>(pos_);
        switch (type) {
            case PrimitiveType::Boolean: {
                const std::uint8_t byte = U8("a Boolean");
                if (byte > 1) Fail(fmt::format("a Boolean holds {0}", byte), raw.offset);
                raw.tag = Raw::Tag::Boolean;
                raw.boolean = byte == 1;
                break;
            }
            case PrimitiveType::Int32:
                raw.tag = Raw::Tag::Int32;
                raw.int32 = Fixed<std::int32_t>("an Int32");
                break;
            case PrimitiveType::Int64:
                raw.tag = Raw::Tag::Int64;
                raw.int64 = Fixed<std::int64_t>("an Int64");
                break;
            case PrimitiveType::Single:
                raw.tag = Raw::Tag::Single;
                raw.single = Fixed<float>("a Single");
                break;
            default:
                raw.tag = Raw::Tag::Double;
                raw.real = Fixed<double>("a Double");
                break;
        }
        return raw;
    }

    // --- records -----------------------------------------------------------------------

    void Parse() {
        if (data_.empty()) Fail("the data is empty", 0);
        // Positions are narrowed to 32 bits throughout, so larger data is refused before the first
        // one is stored.
        if (data_.size() > INT32_MAX) Fail("the data is larger than 2 GiB", 0);
        if (static_cast<std::uint8_t>(data_[0]) != static_cast<std::uint8_t>(Record::SerializedStreamHeader)) {
            Fail("the data is not an MS-NRBF stream: it does not start with a serialization header", 0);
        }
        // The header has 17 bytes: the record type at 0 and four Int32 at 1, 5, 9 and 13. The
        // version error therefore names position 9, the major version, and errors about the root
        // id name position 1.
        pos_ = 1;
        rootId_ = I32("the header's root id");
        I32("the header's header id");
        const std::int32_t major = I32("the header's major version");
        const std::int32_t minor = I32("the header's minor version");
        if (major != 1 || minor != 0) Fail(fmt::format("unsupported format version {0}.{1}", major, minor), 9);
        // Ends at the first MessageEnd and does not look at bytes behind it. Data that stops
        // earlier fails in U8, whose text is worded for that case.
        for (;;) {
            const std::size_t offset = pos_;
            const std::uint8_t type = U8("a record type (the data ends before the message end)");
            if (type == static_cast<std::uint8_t>(Record::MessageEnd)) break;
            ReadTopLevel(type, offset);
        }
    }

    // Called once a record's contents have been read, so a record nested in another gets the lower
    // index. pos_ is far past the id by then, which is why callers pass the id's position along
    // for the duplicate error.
    std::uint32_t AddNode(const Node& node, std::size_t idOffset) {
        const auto index = static_cast<std::uint32_t>(nodes_.size());
        if (!ids_.Add(node.id, index)) Fail(fmt::format("object id {0} occurs twice", node.id), idOffset);
        nodes_.push_back(node);
        return index;
    }

    // Stores a member or element value; a string written in place is filed under its id.
    void Place(std::size_t index, const Raw& raw) {
        raws_[index] = raw;
        if (raw.tag != Raw::Tag::String) return;
        // The Raw has no room for the id, so it is read again from the data, right behind the
        // record type byte. This cannot be done in ReadValue, because an array element's index in
        // raws_ is not known until the array is complete.
        std::int32_t id;
        std::memcpy(&id, data_.data() + raw.offset + 1, sizeof id);
        // The flag lets one table hold two kinds of index: raw 7 is filed as 0x80000007, node 7 as
        // plain 7.
        if (!ids_.Add(id, static_cast<std::uint32_t>(index) | kRawIndexFlag)) {
            Fail(fmt::format("object id {0} occurs twice", id), raw.offset + 1);
        }
    }

    // Nulls, references and boxed primitives make sense only as member or element values, so at
    // this level they end in the failure at the bottom. The type byte has already been consumed;
    // offset is its position.
    void ReadTopLevel(std::uint8_t type, std::size_t offset) {
        switch (static_cast<Record>(type)) {
            case Record::BinaryLibrary: ReadLibrary(); return;
            case Record::BinaryObjectString: {
                const std::size_t idOffset = pos_;
                Node node;
                node.kind = Node::Kind::String;
                node.offset = static_cast<std::uint32_t>(offset);
                node.id = I32("a string id");
                const std::string_view text = LengthPrefixed("a string");
                // Only the position and byte length are kept; the text is not copied.
                node.first = static_cast<std::uint32_t>(text.data() - data_.data());
                node.count = static_cast<std::uint32_t>(text.size());
                AddNode(node, idOffset);
                return;
            }
            case Record::ClassWithId:
            case Record::SystemClassWithMembersAndTypes:
            case Record::ClassWithMembersAndTypes:
            case Record::BinaryArray:
            case Record::ArraySinglePrimitive:
            case Record::ArraySingleObject:
            // Depth 0 stands for a record on its own; ReadValue passes depth + 1 for records
            // inside it.
            case Record::ArraySingleString: ReadNodeRecord(type, offset, 0); return;
            default: break;
        }
        Fail(fmt::format("unexpected {0} at top level", DescribeRecord(type)), offset);
    }

    // A library has to be announced before the first class that names it, because LibraryName
    // looks only at what has been stored so far.
    void ReadLibrary() {
        const std::size_t offset = pos_;
        const std::int32_t id = I32("a library id");
        const std::string_view name = LengthPrefixed("a library name");
        if (!libraries_.emplace(id, std::string(name)).second) Fail(fmt::format("library id {0} occurs twice", id), offset);
    }

    // A class or array record; answers its node.
    std::uint32_t ReadNodeRecord(std::uint8_t type, std::size_t offset, int depth) {
        // Bounds the recursion that runs from here through ReadClassValues or ReadElements to
        // ReadValue and back. It also keeps depth a valid index for Scratch.
        if (depth > kMaxInlineDepth) Fail("records are nested too deeply", offset);
        switch (static_cast<Record>(type)) {
            case Record::ClassWithId: {
                const std::size_t idOffset = pos_;
                const std::int32_t id = I32("an object id");
                const std::size_t metaOffset = pos_;
                const std::int32_t metadataId = I32("a metadata id");
                // The metadata id is the object id of an earlier record that carried the full
                // class description; this object has the same members and brings only its values.
                auto found = metaById_.find(metadataId);
                if (found == metaById_.end()) {
                    Fail(fmt::format("object {0} refers to class metadata {1}, which is not defined before it", id,
                                     metadataId),
                         metaOffset);
                }
                return ReadClassValues(id, found->second, offset, idOffset, depth);
            }
            case Record::SystemClassWithMembersAndTypes:
            case Record::ClassWithMembersAndTypes: return ReadClassWithTypes(type, offset, depth);
            case Record::ArraySinglePrimitive: {
                const std::size_t idOffset = pos_;
                const std::int32_t id = I32("an array id");
                const std::int32_t length = Count("an array length");
                const PrimitiveType primitive = ReadPrimitiveType("an array's element type");
                return ReadPrimitiveElements(id, length, primitive, offset, idOffset);
            }
            case Record::ArraySingleObject:
            case Record::ArraySingleString: {
                const std::size_t idOffset = pos_;
                const std::int32_t id = I32("an array id");
                const std::int32_t length = Count("an array length");
                const bool strings = type == static_cast<std::uint8_t>(Record::ArraySingleString);
                return ReadElements(id, length, strings, offset, idOffset, depth);
            }
            case Record::BinaryArray: return ReadBinaryArray(offset, depth);
            default: break;
        }
        Fail(fmt::format("unexpected {0}", DescribeRecord(type)), offset);
    }

    // The stream groups the description by kind and not by member: all names, then all binary
    // types, then the extra type data, then the library id. The separate loops follow that order
    // and cannot be merged.
    std::uint32_t ReadClassWithTypes(std::uint8_t type, std::size_t offset, int depth) {
        const bool system = type == static_cast<std::uint8_t>(Record::SystemClassWithMembersAndTypes);
        const std::size_t idOffset = pos_;
        const std::int32_t id = I32("an object id");
        auto info = std::make_shared<ClassInfo>();
        info->name = std::string(LengthPrefixed("a class name"));
        const std::size_t countOffset = pos_;
        const std::int32_t count = Count("a member count");
        // Each member name takes at least its one length byte, so a count above the bytes left
        // cannot be met. A claim of 1,000,000 members with 200 bytes to go fails here, before
        // resize allocates anything for it.
        if (static_cast<std::size_t>(count) > Remaining()) {
            Fail(fmt::format("class {0} claims {1} members, more than the data holds", info->name, count), countOffset);
        }
        info->members.resize(static_cast<std::size_t>(count));
        for (MemberInfo& member : info->members) member.name = std::string(LengthPrefixed("a member name"));

        Meta meta;
        meta.wire.resize(info->members.size());
        for (MemberWire& member : meta.wire) {
            const std::size_t typeOffset = pos_;
            const std::uint8_t code = U8("a member's binary type");
            // Codes are compared with the highest one handled, PrimitiveArray, so the cast below
            // yields a value that the later switches expect.
            if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                Fail(fmt::format("class {0} has a member of unknown binary type {1}", info->name, code), typeOffset);
            }
            member.binaryType = static_cast<BinaryType>(code);
        }
        std::vector<std::pair<std::string, std::int32_t>> classNames(info->members.size());
        // Types are built only after the library id, when pos_ has moved on; with these positions
        // an error can still point at the member concerned.
        std::vector<std::size_t> classOffsets(info->members.size());
        for (std::size_t i = 0; i < info->members.size(); ++i) {
            MemberWire& member = meta.wire[i];
            classOffsets[i] = pos_;
            // The types without a case carry no extra data. Reading a byte too many or too few
            // here would shift everything that follows.
            switch (member.binaryType) {
                case BinaryType::Primitive:
                case BinaryType::PrimitiveArray: member.primitive = ReadPrimitiveType("a member's primitive type"); break;
                case BinaryType::SystemClass: classNames[i].first = std::string(LengthPrefixed("a member's class name")); break;
                case BinaryType::Class:
                    classNames[i].first = std::string(LengthPrefixed("a member's class name"));
                    classNames[i].second = I32("a member's library id");
                    break;
                default: break;
            }
        }
        if (!system) {
            // Taken in a statement of its own, because C++ does not fix the order in which
            // arguments are evaluated: pos_ written beside the I32 call could already be behind
            // the id.
            const std::size_t libraryOffset = pos_;
            info->library = LibraryName(I32("a class's library id"), libraryOffset);
        }
        for (std::size_t i = 0; i < info->members.size(); ++i) {
            info->members[i].type = MemberType(meta.wire[i], classNames[i], classOffsets[i]);
            // MemberType answers null for a member declared as an object or an array. The flag is
            // judged later, in Object.
            if (!info->members[i].type) meta.untypedMember = true;
        }

        meta.info = info;
        Classify(meta, offset);
        const auto index = static_cast<std::uint32_t>(metas_.size());
        metas_.push_back(std::move(meta));
        // Registered before the values are read, so that a ClassWithId nested in this record's own
        // members can already refer to the description. AddNode files the same id once more, as an
        // object id, when the values are done.
        if (!metaById_.emplace(id, index).second) Fail(fmt::format("object id {0} occurs twice", id), idOffset);
        return ReadClassValues(id, index, offset, idOffset, depth);
    }

    const std::string& LibraryName(std::int32_t id, std::size_t offset) const {
        auto found = libraries_.find(id);
        if (found == libraries_.end()) Fail(fmt::format("library {0} is not defined before its use", id), offset);
        return found->second;
    }

    // Lists and hash tables are recognised by class name, so that they get their own kind of type
    // and not a plain class type.
    TypePtr MemberType(const MemberWire& member, const std::pair<std::string, std::int32_t>& className,
                       std::size_t offset) {
        switch (member.binaryType) {
            case BinaryType::Primitive: return PrimitiveTypePtr(member.primitive);
            case BinaryType::String: return Type::String();
            case BinaryType::SystemClass:
                if (className.first.starts_with(wire::kListPrefix)) return Type::List(ListElement(className.first, offset));
                if (className.first == wire::kHashtableName) return Type::Hashtable();
                return Type::Class(className.first);
            case BinaryType::Class: {
                // Looked up ahead of the list test, so an undefined library id fails for lists
                // too, although their type does not use the name.
                const std::string& library = LibraryName(className.second, offset);
                if (className.first.starts_with(wire::kListPrefix)) return Type::List(ListElement(className.first, offset));
                return Type::Class(className.first, library);
            }
            default: return nullptr;  // objects and arrays: only inside lists and hash tables
        }
    }

    TypePtr PrimitiveTypePtr(PrimitiveType primitive) {
        // The type code is the index, so it has to be below the array's 17 entries. Each type is
        // created on first use and handed out again afterwards.
        TypePtr& type = primitiveTypes_[static_cast<std::size_t>(primitive)];
        if (!type) type = Type::Primitive(primitive);
        return type;
    }

    // The element type named inside "System.Collections.Generic.List`1[[<type>, <assembly>]]".
    TypePtr ListElement(const std::string& listName, std::size_t offset) {
        // Keyed by the full name, so the text is taken apart once per distinct list type.
        // Unsupported names throw and are not remembered.
        auto found = listElements_.find(listName);
        if (found != listElements_.end()) return found->second;
        std::string_view inner(listName);
        inner.remove_prefix(wire::kListPrefix.size());
        // The first bracket has to be the closing pair, which rules out elements with brackets of
        // their own, such as arrays and nested generics. In "System.Int32[], mscorlib]]" the first
        // bracket is at index 12 and not at 24, so that list is refused.
        if (!inner.ends_with("]]") || inner.find_first_of("[]") != inner.size() - 2) {
            Fail("unsupported list type " + listName, offset);
        }
        inner.remove_suffix(2);
        // "Foo.Bar, Lib" splits into the name "Foo.Bar" and the assembly " Lib", whose leading
        // space is dropped below. Without a comma the whole text is the name and the assembly
        // stays empty.
        const std::size_t comma = inner.find(',');
        const std::string_view name = inner.substr(0, comma);
        std::string_view assembly = comma == std::string_view::npos ? std::string_view() : inner.substr(comma + 1);
        while (!assembly.empty() && assembly.front() == ' ') assembly.remove_prefix(1);
        // System classes carry an empty library elsewhere too (ClassInfo::library is not set for
        // them), so the element type has to follow suit to be comparable.
        if (assembly.starts_with("mscorlib")) assembly = {};

        TypePtr element;
        if (name == "System.String") element = Type::String();
        else if (name == "System.Boolean") element = PrimitiveTypePtr(PrimitiveType::Boolean);
        else if (name == "System.Int32") element = PrimitiveTypePtr(PrimitiveType::Int32);
        else if (name == "System.Int64") element = PrimitiveTypePtr(PrimitiveType::Int64);
        else if (name == "System.Single") element = PrimitiveTypePtr(PrimitiveType::Single);
        else if (name == "System.Double") element = PrimitiveTypePtr(PrimitiveType::Double);
        else if (name.empty()) Fail("unsupported list type " + listName, offset);
        else element = Type::Class(std::string(name), std::string(assembly));
        listElements_.emplace(listName, element);
        return element;
    }

    // Runs before the class's values are read and settles what later readers take for granted. The
    // order of the tests matters: the enum test stands before the one for an empty library, or a
    // system enum would become OtherSystem. What matches no test stays User.
    void Classify(Meta& meta, std::size_t offset) {
        const ClassInfo& info = *meta.info;
        if (info.name.starts_with(wire::kListPrefix)) {
            meta.shape = Meta::Shape::List;
            meta.listElement = ListElement(info.name, offset);
            meta.first = info.Find("_items");
            meta.second = info.Find("_size");
            // ListItems reads the size's int32 without looking at its tag, which is correct only
            // because _size is required to be a primitive Int32 here.
            if (meta.first < 0 || meta.second < 0 ||
                meta.wire[static_cast<std::size_t>(meta.second)].binaryType != BinaryType::Primitive ||
                meta.wire[static_cast<std::size_t>(meta.second)].primitive != PrimitiveType::Int32 ||
                meta.wire[static_cast<std::size_t>(meta.first)].binaryType == BinaryType::Primitive) {
                Fail(info.name + " lacks the members _items and _size (Int32)", offset);
            }
        } else if (info.name == wire::kHashtableName) {
            meta.shape = Meta::Shape::Hashtable;
            meta.first = info.Find("Keys");
            meta.second = info.Find("Values");
            // Keys and Values have to be able to refer to array records, which a member stored as
            // a bare primitive cannot do.
            if (meta.first < 0 || meta.second < 0 ||
                meta.wire[static_cast<std::size_t>(meta.first)].binaryType == BinaryType::Primitive ||
                meta.wire[static_cast<std::size_t>(meta.second)].binaryType == BinaryType::Primitive) {
                Fail("a hash table lacks its members Keys and Values", offset);
            }
        } else if (info.members.size() == 1 && info.members[0].name == wire::kEnumValueMember) {
            // EnumNumber depends on this: it reads int32 from the record's single raw without a
            // check of the tag.
            if (meta.wire[0].binaryType != BinaryType::Primitive || meta.wire[0].primitive != PrimitiveType::Int32) {
                Fail("enum " + info.name + " is not based on Int32", offset);
            }
            meta.shape = Meta::Shape::Enum;
            meta.enumType = Type::Enum(info.name, info.library);
        } else if (info.library.empty()) {
            meta.shape = Meta::Shape::OtherSystem;
        }
    }

    std::uint32_t ReadClassValues(std::int32_t id, std::uint32_t metaIndex, std::size_t offset, std::size_t idOffset,
                                  int depth) {
        const std::size_t count = metas_[metaIndex].wire.size();
        // With 10 raws stored, a class of 3 members gets slots 10 to 12, and a 2-member record
        // inside its second member gets 13 and 14. Member i is therefore found at first + i.
        const std::size_t first = raws_.size();
        // The members' slots come first; records written in place inside them follow.
        raws_.resize(first + count);
        for (std::size_t i = 0; i < count; ++i) {
            // Copied, and looked up anew in each round: reading a value may parse a nested class
            // description, which appends to metas_ and can move its storage.
            const MemberWire member = metas_[metaIndex].wire[i];
            // A declared primitive is stored bare, with no record type byte before it; other
            // members start with one. The false forbids runs of nulls, which would stand for more
            // than this one member.
            const Raw raw = member.binaryType == BinaryType::Primitive ? ReadPrimitive(member.primitive)
                                                                       : ReadValue(depth, false);
            Place(first + i, raw);
        }
        Node node;
        node.kind = Node::Kind::Class;
        node.id = id;
        node.offset = static_cast<std::uint32_t>(offset);
        node.meta = metaIndex;
        node.first = static_cast<std::uint32_t>(first);
        node.count = static_cast<std::uint32_t>(count);
        return AddNode(node, idOffset);
    }

    // A value held by a member or an array element: a null, a reference, a boxed primitive,
    // a string, or a record written in place. Libraries announced in between are taken in
    // passing.
    Raw ReadValue(int depth, bool inArray) {
        for (;;) {
            Raw raw;
            const std::size_t offset = pos_;
            raw.offset = static_cast<std::uint32_t>(offset);
            const std::uint8_t type = U8("a member value");
            switch (static_cast<Record>(type)) {
                case Record::BinaryLibrary: ReadLibrary(); continue;
                case Record::ObjectNull: return raw;
                case Record::ObjectNullMultiple256:
                case Record::ObjectNullMultiple: {
                    if (!inArray) Fail("a run of nulls outside an array", offset);
                    raw.tag = Raw::Tag::NullRun;
                    // The two records differ only in the width of the count: one byte, or an Int32
                    // that must not be negative.
                    raw.int32 = type == static_cast<std::uint8_t>(Record::ObjectNullMultiple256) ? U8("a null count")
                                                                                               : Count("a null count");
                    // A run of zero would store a raw without bringing ReadElements any closer to
                    // its length.
                    if (raw.int32 == 0) Fail("a run of zero nulls", offset);
                    return raw;
                }
                case Record::MemberReference:
                    raw.tag = Raw::Tag::Ref;
                    // Stays an id for now; ItemOf or ArrayOf looks it up after the parse, when
                    // later records are known as well.
                    raw.int32 = I32("a reference");
                    return raw;
                case Record::MemberPrimitiveTyped: {
                    const PrimitiveType primitive = ReadPrimitiveType("a boxed primitive's type");
                    Raw value = ReadPrimitive(primitive);
                    // Errors should point at the record, not at the value two bytes further on,
                    // behind the record type and the primitive type.
                    value.offset = raw.offset;
                    return value;
                }
                case Record::BinaryObjectString: {
                    // Read only to get past it; Place fetches the id again from the data.
                    I32("a string id");
                    const std::string_view text = LengthPrefixed("a string");
                    raw.tag = Raw::Tag::String;
                    raw.text.start = static_cast<std::uint32_t>(text.data() - data_.data());
                    raw.text.length = static_cast<std::uint32_t>(text.size());
                    return raw;
                }
                default: break;
            }
            raw.tag = Raw::Tag::Node;
            // Whatever is left has to be a class or array record; ReadNodeRecord turns down the
            // rest, MessageEnd among them.
            raw.node = ReadNodeRecord(type, offset, depth + 1);
            return raw;
        }
    }

    // One buffer per nesting level, allocated up front so that deeper levels never move the
    // buffers of the levels still being filled.
    std::vector<Raw>& Scratch(int depth) { return scratch_[static_cast<std::size_t>(depth)]; }

    std::uint32_t ReadPrimitiveElements(std::int32_t id, std::int32_t length, PrimitiveType primitive,
                                        std::size_t offset, std::size_t idOffset) {
        // Widened before the multiplication: 1,000,000,000 Int64 elements make 8,000,000,000
        // bytes, too many for 32 bits.
        const std::size_t bytes = static_cast<std::size_t>(length) * wire::PrimitiveSize(primitive);
        if (bytes > Remaining()) Fail(fmt::format("an array of {0} elements runs past the end of the data", length), offset);
        if (primitive == PrimitiveType::Boolean) {
            // Covers the entire array during the parse, so a bad byte fails even where a list's
            // _size later leaves that element out.
            for (std::size_t i = 0; i < bytes; ++i) {
                if (static_cast<std::uint8_t>(data_[pos_ + i]) > 1) Fail("a Boolean element is neither 0 nor 1", pos_ + i);
            }
        }
        Node node;
        node.kind = Node::Kind::PrimitiveArray;
        node.primitive = primitive;
        node.id = id;
        node.offset = static_cast<std::uint32_t>(offset);
        // The elements stay in the data, packed without type bytes; the node only notes where they
        // begin, and Elements decodes them on demand.
        node.first = static_cast<std::uint32_t>(pos_);
        node.count = static_cast<std::uint32_t>(length);
        node.length = static_cast<std::uint32_t>(length);
        pos_ += bytes;
        return AddNode(node, idOffset);
    }

    std::uint32_t ReadElements(std::int32_t id, std::int32_t length, bool stringsOnly, std::size_t offset,
                               std::size_t idOffset, int depth) {
        // Values are collected here and copied to raws_ in one block at the end. Records nested in
        // the elements append their own raws in the meantime and would otherwise break up the
        // array's range.
        std::vector<Raw>& elements = Scratch(depth);
        std::int64_t filled = 0;
        while (filled < length) {
            const Raw raw = ReadValue(depth, true);
            if (raw.tag == Raw::Tag::NullRun) {
                // With length 10 and 7 filled, a run of 4 fails because only 3 places are left.
                if (raw.int32 > length - filled) Fail("a run of nulls overruns its array", raw.offset);
                filled += raw.int32;
            } else {
                // References pass here because their targets may not have been read yet.
                if (stringsOnly && raw.tag != Raw::Tag::Null && raw.tag != Raw::Tag::Ref && raw.tag != Raw::Tag::String) {
                    Fail("a string array holds something other than strings", raw.offset);
                }
                ++filled;
            }
            // A run of nulls is stored as a single raw, so a long run takes no more memory than a
            // short one; Elements expands it.
            elements.push_back(raw);
        }
        Node node;
        node.kind = Node::Kind::ObjectArray;
        node.id = id;
        node.offset = static_cast<std::uint32_t>(offset);
        node.first = static_cast<std::uint32_t>(raws_.size());
        node.count = static_cast<std::uint32_t>(elements.size());
        node.length = static_cast<std::uint32_t>(length);
        raws_.resize(raws_.size() + elements.size());
        // Goes through Place so that strings among the elements are filed under their ids, now
        // that their index in raws_ is final.
        for (std::size_t i = 0; i < elements.size(); ++i) Place(node.first + i, elements[i]);
        // Without this the next array at the same depth would begin with these elements. The
        // buffer keeps its memory for reuse.
        elements.clear();
        return AddNode(node, idOffset);
    }

    // Reads the general form of an array header and then hands over to the same two readers that
    // serve the single-dimension records.
    std::uint32_t ReadBinaryArray(std::size_t offset, int depth) {
        const std::size_t idOffset = pos_;
        const std::int32_t id = I32("an array id");
        const std::size_t kindOffset = pos_;
        const std::uint8_t arrayType = U8("an array's shape");
        if (arrayType != static_cast<std::uint8_t>(wire::BinaryArrayType::Single)) {
            Fail(fmt::format("unsupported array shape {0} (only single-dimension arrays are read)", arrayType), kindOffset);
        }
        const std::size_t rankOffset = pos_;
        const std::int32_t rank = I32("an array's rank");
        // A higher rank would bring one length per dimension, while the code below reads just one.
        if (rank != 1) Fail(fmt::format("unsupported array rank {0}", rank), rankOffset);
        const std::int32_t length = Count("an array length");
        const std::size_t typeOffset = pos_;
        const std::uint8_t elementType = U8("an array's element type");
        switch (static_cast<BinaryType>(elementType)) {
            case BinaryType::Primitive: {
                const PrimitiveType primitive = ReadPrimitiveType("an array's element type");
                return ReadPrimitiveElements(id, length, primitive, offset, idOffset);
            }
            // Element class names are read to get past them and then dropped; an element says
            // itself what it is. The same goes for the type code of nested primitive arrays.
            case BinaryType::SystemClass: LengthPrefixed("an array's element class"); break;
            case BinaryType::Class: {
                LengthPrefixed("an array's element class");
                const std::size_t libraryOffset = pos_;
                LibraryName(I32("an array's element library"), libraryOffset);
                break;
            }
            case BinaryType::PrimitiveArray: ReadPrimitiveType("an array's element type"); break;
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray: break;
            default: Fail(fmt::format("an array has unknown element type {0}", elementType), typeOffset);
        }
        // Only arrays declared as strings restrict their elements. For other declarations the
        // elements are not compared with the declared type.
        const bool strings = static_cast<BinaryType>(elementType) == BinaryType::String;
        return ReadElements(id, length, strings, offset, idOffset, depth);
    }

    // --- reading the graph -------------------------------------------------------------

    void Charge(std::uint64_t bytes, std::size_t offset) {
        // The sum grows over the Document's whole life and nothing is given back. Callers charge
        // before they allocate, so an oversized request fails before the memory is taken.
        spent_ += bytes;
        if (spent_ > budget_) Fail(fmt::format("the data would expand to more than {0} bytes in memory", budget_), offset);
    }

    // Marks a record as read; one met twice would make a shared or cyclic graph, which the
    // save files never hold.
    void Take(Node& node) {
        // This also catches a caller who opens the same item twice: a second ListItems on one list
        // fails just as a shared list does. Strings and enums are not taken and may be referenced
        // repeatedly.
        if (node.used) Fail(fmt::format("object {0} is referenced more than once", node.id), node.offset);
        node.used = true;
    }

    // The payload's meaning depends on the kind: a node index for objects, enums, lists and hash
    // tables, a packed position for strings, otherwise the value's bits. For a reference, offset
    // is the place of the reference and not of its target.
    static Item MakeItem(Impl* impl, Item::Kind kind, std::uint64_t payload, std::uint32_t offset) {
        Item item;
        item.impl_ = impl;
        item.kind_ = kind;
        item.payload_ = payload;
        item.offset_ = offset;
        return item;
    }

    static std::uint64_t TextPayload(std::uint32_t start, std::uint32_t length) {
        // Start goes into the low half and length into the high half: start 100 and length 5 give
        // 0x0000000500000064.
        return static_cast<std::uint64_t>(start) | static_cast<std::uint64_t>(length) << 32;
    }

    template <class T>
    static std::uint64_t Bits(T value) {
        // Zeroed first, so that a 4-byte value leaves the upper half empty: Int32 -1 becomes
        // 0x00000000FFFFFFFF.
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof value);
        return bits;
    }

    // Does not take the record. That waits until the content is opened, so making an item or
    // asking for its kind uses nothing up.
    Item ItemOfNode(std::uint32_t index, std::uint32_t offset) {
        const Node& node = nodes_[index];
        switch (node.kind) {
            case Node::Kind::String: return MakeItem(this, Item::Kind::String, TextPayload(node.first, node.count), offset);
            case Node::Kind::Class: break;
            // Arrays count only as the storage of a list or hash table, and those fetch them
            // through ArrayOf without coming here.
            default: Fail("an array where a value is expected", node.offset);
        }
        switch (metas_[node.meta].shape) {
            case Meta::Shape::User: return MakeItem(this, Item::Kind::Object, index, offset);
            case Meta::Shape::Enum: return MakeItem(this, Item::Kind::Enum, index, offset);
            case Meta::Shape::List: return MakeItem(this, Item::Kind::List, index, offset);
            case Meta::Shape::Hashtable: return MakeItem(this, Item::Kind::Hashtable, index, offset);
            case Meta::Shape::OtherSystem: break;
        }
        Fail("unsupported .NET class " + metas_[node.meta].info->name, node.offset);
    }

    Item ItemOf(const Raw& raw) {
        switch (raw.tag) {
            case Raw::Tag::Null: return MakeItem(this, Item::Kind::Null, 0, raw.offset);
            case Raw::Tag::Boolean: return MakeItem(this, Item::Kind::Boolean, raw.boolean ? 1 : 0, raw.offset);
            case Raw::Tag::Int32: return MakeItem(this, Item::Kind::Int32, Bits(raw.int32), raw.offset);
            case Raw::Tag::Int64: return MakeItem(this, Item::Kind::Int64, Bits(raw.int64), raw.offset);
            case Raw::Tag::Single: return MakeItem(this, Item::Kind::Single, Bits(raw.single), raw.offset);
            case Raw::Tag::Double: return MakeItem(this, Item::Kind::Double, Bits(raw.real), raw.offset);
            case Raw::Tag::String:
                return MakeItem(this, Item::Kind::String, TextPayload(raw.text.start, raw.text.length), raw.offset);
            case Raw::Tag::Node: return ItemOfNode(raw.node, raw.offset);
            case Raw::Tag::Ref: {
                const std::uint32_t target = ids_.Find(raw.int32);
                // Tested before the flag, because kNone is a marker and not an index of either
                // kind.
                if (target == IdTable::kNone) {
                    Fail(fmt::format("a reference to object {0}, which the data does not contain", raw.int32), raw.offset);
                }
                if (target & kRawIndexFlag) {
                    // The text comes from the raw that holds the string, while the item's offset
                    // stays that of the reference.
                    const Raw& text = raws_[target & ~kRawIndexFlag];
                    return MakeItem(this, Item::Kind::String, TextPayload(text.text.start, text.text.length), raw.offset);
                }
                return ItemOfNode(target, raw.offset);
            }
            case Raw::Tag::NullRun: break;
        }
        Fail("a run of nulls outside an array", raw.offset);
    }

    Item Root() {
        const std::uint32_t root = ids_.Find(rootId_);
        if (root == IdTable::kNone) Fail(fmt::format("the root object {0} is missing", rootId_), 1);
        // Such an id leads into raws_, so it must not be used as an index into nodes_ below.
        if (root & kRawIndexFlag) Fail("the root is a string inside another record", 1);
        return ItemOfNode(root, nodes_[root].offset);
    }

    // The array record that a list's or hash table's member refers to, taken.
    Node& ArrayOf(const Node& owner, int member, std::string_view what) {
        const Raw& raw = raws_[owner.first + static_cast<std::uint32_t>(member)];
        std::uint32_t index = IdTable::kNone;
        if (raw.tag == Raw::Tag::Node) index = raw.node;
        if (raw.tag == Raw::Tag::Ref) index = ids_.Find(raw.int32);
        // The order of these tests protects the lookup: kNone and flagged raw indexes are sorted
        // out before nodes_ is indexed. A null member ends here too, since neither line above sets
        // its index.
        if (index == IdTable::kNone || (index & kRawIndexFlag) ||
            (nodes_[index].kind != Node::Kind::ObjectArray && nodes_[index].kind != Node::Kind::PrimitiveArray)) {
            Fail(fmt::format("{0} is not an array", what), raw.offset);
        }
        Node& array = nodes_[index];
        Take(array);
        return array;
    }

    // The first `count` elements of an array, null runs expanded.
    std::vector<Item> Elements(const Node& array, std::uint32_t count) {
        // count must not exceed array.length: ListItems checks that first, and HashtableEntries
        // passes the length itself. The charge comes before reserve.
        Charge(static_cast<std::uint64_t>(count) * sizeof(Item), array.offset);
        std::vector<Item> items;
        items.reserve(count);
        if (array.kind == Node::Kind::PrimitiveArray) {
            const std::size_t size = wire::PrimitiveSize(array.primitive);
            // ReadPrimitive reads at pos_, so the position is borrowed and put back afterwards.
            // Element 3 of an Int32 array that begins at 200 is read at 200 + 3 * 4 = 212.
            const std::size_t saved = pos_;
            for (std::uint32_t i = 0; i < count; ++i) {
                pos_ = array.first + i * size;
                items.push_back(ItemOf(ReadPrimitive(array.primitive)));
            }
            pos_ = saved;
            return items;
        }
        for (std::uint32_t i = 0; i < array.count && items.size() < count; ++i) {
            const Raw& raw = raws_[array.first + i];
            if (raw.tag == Raw::Tag::NullRun) {
                // Cuts a run off at the number wanted: with count 4 and one item present, a run of
                // 5 adds min(5, 3) = 3 nulls.
                const std::size_t nulls = std::min<std::size_t>(static_cast<std::size_t>(raw.int32), count - items.size());
                items.insert(items.end(), nulls, MakeItem(this, Item::Kind::Null, 0, raw.offset));
            } else {
                items.push_back(ItemOf(raw));
            }
        }
        return items;
    }

    // _items may be longer than the list, since a .NET List keeps spare capacity: with a size of 3
    // and an array of 4, the fourth element is not turned into an Item.
    std::vector<Item> ListItems(std::uint32_t index) {
        Node& node = nodes_[index];
        Take(node);
        const Meta& meta = metas_[node.meta];
        const Raw& size = raws_[node.first + static_cast<std::uint32_t>(meta.second)];
        if (size.int32 < 0) Fail(fmt::format("a list's size is negative ({0})", size.int32), size.offset);
        // A missing array is accepted for an empty list only.
        if (raws_[node.first + static_cast<std::uint32_t>(meta.first)].tag == Raw::Tag::Null) {
            if (size.int32 != 0) Fail("a list of elements has no element array", size.offset);
            return {};
        }
        const Node& items = ArrayOf(node, meta.first, "a list's _items");
        // The cast is valid because negative sizes have failed above.
        if (static_cast<std::uint32_t>(size.int32) > items.length) {
            Fail(fmt::format("a list's size {0} exceeds its array's length {1}", size.int32, items.length), size.offset);
        }
        return Elements(items, static_cast<std::uint32_t>(size.int32));
    }

    // Key i belongs to value i, and the entries keep the order of the Keys array. If both members
    // refer to one array, the second ArrayOf fails in Take.
    std::vector<std::pair<std::int32_t, Item>> HashtableEntries(std::uint32_t index) {
        Node& node = nodes_[index];
        Take(node);
        const Meta& meta = metas_[node.meta];
        const Node& keys = ArrayOf(node, meta.first, "a hash table's Keys");
        const Node& values = ArrayOf(node, meta.second, "a hash table's Values");
        if (keys.length != values.length) {
            Fail(fmt::format("a hash table has {0} keys but {1} values", keys.length, values.length), node.offset);
        }
        // Elements expands runs of nulls, so both vectors have exactly the declared length and the
        // loop can use one index for the two.
        const std::vector<Item> keyItems = Elements(keys, keys.length);
        std::vector<Item> valueItems = Elements(values, values.length);
        std::vector<std::pair<std::int32_t, Item>> entries;
        entries.reserve(keyItems.size());
        std::unordered_set<std::int32_t> seen;
        for (std::size_t i = 0; i < keyItems.size(); ++i) {
            if (keyItems[i].kind() != Item::Kind::Int32) {
                Fail(fmt::format("a hash table key is {0}, not an Int32", keyItems[i].Describe()), keyItems[i].offset());
            }
            const std::int32_t key = keyItems[i].Int32();
            if (!seen.insert(key).second) Fail(fmt::format("hash table key {0} occurs twice", key), keyItems[i].offset());
            entries.emplace_back(key, valueItems[i]);
        }
        return entries;
    }

    ObjectView Object(std::uint32_t index) {
        Node& node = nodes_[index];
        const Meta& meta = metas_[node.meta];
        // Tested here and not in Classify, because lists and hash tables have such members by
        // nature, and a class of this sort that nobody opens should not fail the parse.
        if (meta.untypedMember) {
            Fail(fmt::format("class {0} has a member declared as an array or an untyped object, which save files do not use",
                             meta.info->name),
                 node.offset);
        }
        Take(node);
        ObjectView view;
        view.impl_ = this;
        // Points into metas_, which no longer changes, so the view needs no copy of the class
        // info. Members become Items only when Member is called.
        view.info_ = &meta.info;
        view.node_ = index;
        return view;
    }

    // Works through the public Item accessors, so the kind checks, Take and the budget apply to it
    // as to any other reader. Text is copied into the result.
    Value ToValue(const Item& item, int depth) {
        if (depth > kMaxGraphDepth) Fail("objects are nested too deeply", item.offset());
        switch (item.kind()) {
            case Item::Kind::Null: return {};
            case Item::Kind::Boolean: return item.Boolean();
            case Item::Kind::Int32: return item.Int32();
            case Item::Kind::Int64: return item.Int64();
            case Item::Kind::Single: return item.Single();
            case Item::Kind::Double: return item.Double();
            case Item::Kind::String: return std::string(item.String());
            case Item::Kind::Enum: return EnumValue{item.EnumType(), item.EnumNumber()};
            case Item::Kind::Object: {
                const ObjectView view = item.Object();
                // Covers the object and its member slots; text and nested containers are charged
                // by their own reads.
                Charge(sizeof(engine::nrbf::Object) + view.size() * sizeof(Value), item.offset());
                auto object = std::make_unique<engine::nrbf::Object>();
                object->classInfo = view.classInfo();
                object->members.reserve(view.size());
                for (std::size_t i = 0; i < view.size(); ++i) object->members.push_back(ToValue(view.Member(i), depth + 1));
                return object;
            }
            case Item::Kind::List: {
                auto list = std::make_unique<List>();
                list->element = item.ListElement();
                for (const Item& element : item.ListItems()) list->items.push_back(ToValue(element, depth + 1));
                // A list's class name cannot tell an mscorlib enum from a class; its elements can.
                if (list->element->kind == Type::Kind::Class) {
                    // Skips leading nulls and stops at the first element that is not null: for
                    // null followed by a value of enum X, class X becomes enum X. An empty list or
                    // one of nulls alone keeps the class type.
                    for (const Value& element : list->items) {
                        const auto* boxed = std::get_if<EnumValue>(&element);
                        if (boxed && boxed->type->name == list->element->name) list->element = boxed->type;
                        if (!IsNull(element)) break;
                    }
                }
                return list;
            }
            case Item::Kind::Hashtable: {
                auto table = std::make_unique<Hashtable>();
                for (const auto& [key, value] : item.HashtableEntries()) {
                    table->entries.emplace_back(key, ToValue(value, depth + 1));
                }
                return table;
            }
        }
        return {};
    }

    std::string_view data_;
    // Runs forward during Parse; afterwards only Elements moves it, and restores it when done.
    std::size_t pos_ = 0;
    std::int32_t rootId_ = 0;
    // Object id to index: into raws_ when kRawIndexFlag is set, otherwise into nodes_.
    IdTable ids_;
    std::vector<Node> nodes_;
    std::vector<Raw> raws_;
    std::vector<std::vector<Raw>> scratch_;
    std::vector<Meta> metas_;
    // Holds only records that carried a full description. The id of a ClassWithId is not added, so
    // it cannot serve as a metadata id itself.
    std::unordered_map<std::int32_t, std::uint32_t> metaById_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::unordered_map<std::string, TypePtr> listElements_;
    std::array<TypePtr, 17> primitiveTypes_;
    std::uint64_t budget_ = 0;
    std::uint64_t spent_ = 0;
};

// --- public surface ------------------------------------------------------------------------

Document::Document(std::string_view bytes) : impl_(std::make_unique<Impl>(bytes)) {}
// Defaulted here and not in the header, because destroying the owned Impl needs its complete type.
// A move passes the same Impl on, so existing Items and views keep working with the new Document.
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

// Takes nothing, so it may be called repeatedly, also before ToValue.
Document::Item Document::Root() { return impl_->Root(); }

// Works once for a root that is an object, list or hash table: the first call takes its records,
// and a second one fails in Take.
Value Document::ToValue() { return impl_->ToValue(impl_->Root(), 0); }

namespace {

// Describe calls an accessor only where the kind fits, so it cannot lead back into this function.
[[noreturn]] void WrongKind(const Document::Item& item, std::string_view wanted) {
    throw FormatError(fmt::format("expected {0}, found {1}", wanted, item.Describe()), item.offset());
}

template <class T>
T FromBits(std::uint64_t bits) {
    // The reverse of Bits: copies the low bytes and ignores the rest.
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

bool Document::Item::Boolean() const {
    if (kind_ != Kind::Boolean) WrongKind(*this, "a Boolean");
    return payload_ != 0;
}

std::int32_t Document::Item::Int32() const {
    // Kinds are not converted into one another: an Int32 item is refused by Int64, and an enum's
    // number is available through EnumNumber only.
    if (kind_ != Kind::Int32) WrongKind(*this, "an Int32");
    return FromBits<std::int32_t>(payload_);
}

std::int64_t Document::Item::Int64() const {
    if (kind_ != Kind::Int64) WrongKind(*this, "an Int64");
    return FromBits<std::int64_t>(payload_);
}

float Document::Item::Single() const {
    if (kind_ != Kind::Single) WrongKind(*this, "a Single");
    return FromBits<float>(payload_);
}

double Document::Item::Double() const {
    if (kind_ != Kind::Double) WrongKind(*this, "a Double");
    return FromBits<double>(payload_);
}

std::string_view Document::Item::String() const {
    if (kind_ != Kind::String) WrongKind(*this, "a String");
    // Undoes TextPayload; the cast drops the upper half and leaves the start.
    const auto start = static_cast<std::uint32_t>(payload_);
    const auto length = static_cast<std::uint32_t>(payload_ >> 32);
    // Shared strings may be read many times; each reading counts against the budget.
    impl_->Charge(length, offset_);
    // The view lies in the caller's bytes and is valid only as long as they are.
    return impl_->data_.substr(start, length);
}

const TypePtr& Document::Item::EnumType() const {
    if (kind_ != Kind::Enum) WrongKind(*this, "an enum");
    // From the payload's node to its class description and on to the type. The answer is a
    // reference into the Impl, so it must not outlive the Document.
    return impl_->metas_[impl_->nodes_[static_cast<std::uint32_t>(payload_)].meta].enumType;
}

std::int32_t Document::Item::EnumNumber() const {
    if (kind_ != Kind::Enum) WrongKind(*this, "an enum");
    // An enum record has exactly one raw, its number.
    return impl_->raws_[impl_->nodes_[static_cast<std::uint32_t>(payload_)].first].int32;
}

Document::ObjectView Document::Item::Object() const {
    if (kind_ != Kind::Object) WrongKind(*this, "an object");
    // Marks the object as used, so the view has to be kept: asking for it again throws.
    return impl_->Object(static_cast<std::uint32_t>(payload_));
}

const TypePtr& Document::Item::ListElement() const {
    if (kind_ != Kind::List) WrongKind(*this, "a List");
    // Takes nothing, so it can be asked before and after ListItems.
    return impl_->metas_[impl_->nodes_[static_cast<std::uint32_t>(payload_)].meta].listElement;
}

std::vector<Document::Item> Document::Item::ListItems() const {
    if (kind_ != Kind::List) WrongKind(*this, "a List");
    // Marks the list and its array as used, so the returned vector is the only chance to read the
    // elements.
    return impl_->ListItems(static_cast<std::uint32_t>(payload_));
}

std::vector<std::pair<std::int32_t, Document::Item>> Document::Item::HashtableEntries() const {
    if (kind_ != Kind::Hashtable) WrongKind(*this, "a Hashtable");
    return impl_->HashtableEntries(static_cast<std::uint32_t>(payload_));
}

// Neither takes nor charges anything, so describing an item for an error message leaves it
// readable.
std::string Document::Item::Describe() const {
    switch (kind_) {
        case Kind::Null: return "null";
        case Kind::Boolean: return "Boolean";
        case Kind::Int32: return "Int32";
        case Kind::Int64: return "Int64";
        case Kind::Single: return "Single";
        case Kind::Double: return "Double";
        case Kind::String: return "String";
        case Kind::Enum: return "enum " + EnumType()->name;
        case Kind::Object:
            return "object " + impl_->metas_[impl_->nodes_[static_cast<std::uint32_t>(payload_)].meta].info->name;
        case Kind::List: return "List";
        case Kind::Hashtable: return "Hashtable";
    }
    return "unknown";
}

// Agrees with the count that Member checks, since a record's raws are laid out from the same
// member list.
std::size_t Document::ObjectView::size() const { return (*info_)->members.size(); }

Document::Item Document::ObjectView::Member(std::size_t index) const {
    const Node& node = impl_->nodes_[node_];
    // The index comes from the caller and not from the data, hence std::out_of_range and not a
    // FormatError.
    if (index >= node.count) throw std::out_of_range("member index out of range");
    return impl_->ItemOf(impl_->raws_[node.first + index]);
}

// The temporary Document lives until the value is complete. Strings in the result are copies, so
// they do not depend on bytes afterwards.
Value Decode(std::string_view bytes) { return Document(bytes).ToValue(); }

}  // namespace engine::nrbf
