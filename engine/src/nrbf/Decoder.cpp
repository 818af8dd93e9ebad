/*
 * Decodes a .NET binary serialization stream (MS-NRBF) into a tree of Values in two passes. Run
 * first reads the records up to the message end into flat tables: nodes_ for objects with an id,
 * raws_ for their member and element values, metas_ for class descriptions. References stay plain
 * ids in that pass, because the object they name may come later. BuildNode then starts at the
 * root, resolves the ids and creates objects, lists, hash tables and enums. Malformed or
 * unsupported input ends in a FormatError that carries a byte offset, and limits on nesting and
 * memory bound what the input can demand.
 */
#include "engine/nrbf/Decoder.h"

#include "IdTable.h"
#include "Wire.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace engine::nrbf {
namespace {

// Fixed copies stream bytes straight into native integers and floats, which would come out
// byte-swapped on a big-endian machine.
static_assert(std::endian::native == std::endian::little, "the format is little-endian");

using wire::BinaryType;
using wire::Record;

// Inline records (boxed values, strings inside members) may nest this deep while reading, and
// objects this deep in the graph. The save files need 6 levels.
constexpr int kMaxInlineDepth = 32;
// Needed beside the inline limit because top-level records that refer to one another read at depth
// 0 yet form a deep chain once references are followed. It bounds the recursion of BuildNode.
constexpr int kMaxGraphDepth = 100;

// The byte comes from the data and may match no enumerator. The switch then falls through to an
// empty name, which DescribeRecord replaces with the number.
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

std::string DescribeRecord(std::uint8_t type) {
    const std::string_view name = RecordName(type);
    return name.empty() ? fmt::format("unknown record type {0}", type) : fmt::format("record {0}", name);
}

// A member or element value as read, before references are resolved.
struct Raw {
    // Ref holds an object id from the stream, and Node holds an index into nodes_ for a record
    // written in place. NullRun stands for several array elements and occurs only among the raws
    // of arrays.
    enum class Tag : std::uint8_t { Null, NullRun, Boolean, Int32, Int64, Single, Double, Ref, Node };
    // The tag tells which member is valid. Code that reads int32 without looking at the tag
    // depends on a check of the member's wire type in Classify.
    union {
        bool boolean;
        std::int32_t int32;  // Int32, Ref (the id), NullRun (the count)
        std::int64_t int64;
        float single;
        double real;
        std::uint32_t node;  // index into nodes
    };
    std::uint32_t offset = 0;  // where it was read
    Tag tag = Tag::Null;

    // Initialises the widest of the members, so a fresh Raw is a null whose eight value bytes are
    // zero.
    Raw() : int64(0) {}
};
// Eight value bytes, four for the offset and one for the tag are padded to 16. There is one Raw
// for each member value and stored array entry, so growth here multiplies with the size of the
// data.
static_assert(sizeof(Raw) == 16);

// How a member's value is laid out, and what the graph calls its type.
struct MemberWire {
    // The primitive field has a meaning only for Primitive and PrimitiveArray; other members keep
    // the default.
    BinaryType binaryType = BinaryType::String;
    PrimitiveType primitive = PrimitiveType::Int32;
};

// One class description of the stream, shared by the records that refer to it.
struct Meta {
    // Chosen once per class description in Classify and used by BuildNode to pick the builder.
    // OtherSystem classes are read without complaint and refused only if the graph reaches one of
    // them.
    enum class Shape : std::uint8_t { User, Enum, List, Hashtable, OtherSystem };
    // Shared with the objects built from it, so the class info outlives the decoder.
    ClassInfoPtr info;
    std::vector<MemberWire> wire;
    Shape shape = Shape::User;
    TypePtr enumType;     // Enum
    TypePtr listElement;  // List
    // Member indexes, added to a node's first raw to find the value. Classify makes sure neither
    // is negative for lists and hash tables.
    int first = -1;       // List: _items; Hashtable: Keys
    int second = -1;      // List: _size; Hashtable: Values
};

// A record that has an object id.
struct Node {
    enum class Kind : std::uint8_t { String, Class, ObjectArray, PrimitiveArray };
    Kind kind = Kind::String;
    PrimitiveType primitive = PrimitiveType::Int32;  // PrimitiveArray
    // Set by Take for classes and arrays. Strings never set it, so the same string may be
    // referenced many times.
    bool used = false;
    std::int32_t id = 0;
    std::uint32_t offset = 0;  // where the record starts
    std::uint32_t meta = 0;    // Class
    std::uint32_t first = 0;   // String, PrimitiveArray: data offset; Class, ObjectArray: first raw
    // For object arrays count and length differ as soon as a null run occurs: one string followed
    // by a run of four nulls has a count of 2 and a length of 5.
    std::uint32_t count = 0;   // String: bytes; Class: members; ObjectArray: raws; PrimitiveArray: elements
    std::uint32_t length = 0;  // arrays: declared element count
};

// Good for one Run, since the tables, the position and the spent budget are never reset. It holds
// a view, so the bytes must stay in place until Run returns.
class Decoder {
public:
    explicit Decoder(std::string_view data) : data_(data), ids_(data.size()), scratch_(kMaxInlineDepth + 2) {
        // Allows 64 bytes of memory per input byte plus 1 MiB, so small inputs are not cramped:
        // 1000 bytes of data may expand to 64000 + 1048576 = 1112576 bytes. The cast makes the
        // product 64 bits wide.
        budget_ = 64 * static_cast<std::uint64_t>(data.size()) + (1u << 20);
    }

    // Reads the header, then the records, then builds from the root. Building has to wait for the
    // message end because a reference may name an object that is defined later.
    Value Run() {
        if (data_.empty()) Fail("the data is empty", 0);
        // Offsets are stored in 32 bits in Raw and Node and would wrap around beyond this size.
        if (data_.size() > UINT32_MAX) Fail("the data is larger than 4 GiB", 0);
        if (static_cast<std::uint8_t>(data_[0]) != static_cast<std::uint8_t>(Record::SerializedStreamHeader)) {
            Fail("the data is not an MS-NRBF stream: it does not start with a serialization header", 0);
        }
        // The header's type byte at 0 is checked already. Four Int32 fields follow at 1, 5, 9 and
        // 13, which is why the failures below name offset 9 for the version and 1 for the root id.
        pos_ = 1;
        const std::int32_t rootId = I32("the header's root id");
        I32("the header's header id");
        const std::int32_t major = I32("the header's major version");
        const std::int32_t minor = I32("the header's minor version");
        if (major != 1 || minor != 0) Fail(fmt::format("unsupported format version {0}.{1}", major, minor), 9);

        for (;;) {
            const std::size_t offset = pos_;
            const std::uint8_t type = U8("a record type (the data ends before the message end)");
            // Ends the reading; bytes after the message end are not looked at.
            if (type == static_cast<std::uint8_t>(Record::MessageEnd)) break;
            ReadTopLevel(type, offset);
        }

        const std::uint32_t root = ids_.Find(rootId);
        if (root == IdTable::kNone) Fail(fmt::format("the root object {0} is missing", rootId), 1);
        const Node& node = nodes_[root];
        // An array can be built only as part of a list or hash table, so it cannot be the root.
        if (node.kind != Node::Kind::String && node.kind != Node::Kind::Class) {
            Fail("the root is an array", node.offset);
        }
        return BuildNode(root, 0);
    }

private:
    // --- reading bytes -----------------------------------------------------------------

    [[noreturn]] static void Fail(const std::string& what, std::size_t offset) { throw FormatError(what, offset); }

    // Cannot wrap below zero, because pos_ moves forward only after a check that the bytes are
    // there.
    std::size_t Remaining() const { return data_.size() - pos_; }

    // Has to run before each direct read from data_, since the reads themselves do not check the
    // bounds.
    void Need(std::size_t bytes, std::string_view what) const {
        if (Remaining() < bytes) Fail(fmt::format("the data ends inside {0}", what), pos_);
    }

    std::uint8_t U8(std::string_view what) {
        Need(1, what);
        return static_cast<std::uint8_t>(data_[pos_++]);
    }

    // Copies with memcpy because a value may start at an unaligned address in the stream.
    template <class T>
    T Fixed(std::string_view what) {
        Need(sizeof(T), what);
        T value;
        std::memcpy(&value, data_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return value;
    }

    std::int32_t I32(std::string_view what) { return Fixed<std::int32_t>(what); }

    // Counts are signed in the stream. Refusing negative ones here lets callers convert the result
    // to an unsigned type without getting a huge number.
    std::int32_t Count(std::string_view what) {
        const std::size_t offset = pos_;
        const std::int32_t count = I32(what);
        if (count < 0) Fail(fmt::format("{0} is negative ({1})", what, count), offset);
        return count;
    }

    // A length-prefixed UTF-8 string, as a view into the data.
    std::string_view LengthPrefixed(std::string_view what) {
        const std::size_t offset = pos_;
        std::uint32_t length = 0;
        // Each byte carries seven bits of the length, lowest first, and a set high bit means
        // another byte follows. The bytes 0xAC 0x02 give 44 + (2 << 7) = 300. A fifth byte is read
        // at shift 28; a sixth is refused.
        for (int shift = 0;; shift += 7) {
            if (shift > 28) Fail(fmt::format("the length of {0} is malformed", what), offset);
            const std::uint8_t byte = U8(what);
            length |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) break;
        }
        if (length > INT32_MAX) Fail(fmt::format("the length of {0} is malformed", what), offset);
        // Compared with what is left instead of adding to pos_, so a large length cannot overflow
        // the sum.
        if (length > Remaining()) {
            Fail(fmt::format("the length of {0} ({1} bytes) runs past the end of the data", what, length), offset);
        }
        // The view points into data_, and ReadNodeRecord relies on that to turn a string's text
        // back into an offset.
        const std::string_view text = data_.substr(pos_, length);
        pos_ += length;
        return text;
    }

    PrimitiveType ReadPrimitiveType(std::string_view what) {
        const std::size_t offset = pos_;
        const std::uint8_t code = U8(what);
        const auto type = static_cast<PrimitiveType>(code);
        // A size of 0 marks a code that this decoder does not read. Refusing it here means the
        // later size calculations and ReadPrimitive meet supported types only.
        if (wire::PrimitiveSize(type) == 0) {
            Fail(fmt::format("{0} is primitive type {1}, which save files do not use", what, code), offset);
        }
        return type;
    }

    // Serves both passes: it reads members and boxed values from the stream, and Elements uses it
    // again for the contents of primitive arrays. The type must have passed ReadPrimitiveType,
    // because the default branch takes whatever is left to be a Double.
    Raw ReadPrimitive(PrimitiveType type) {
        Raw raw;
        raw.offset = static_cast<std::uint32_t>(pos_);
        switch (type) {
            case PrimitiveType::Boolean: {
                const std::uint8_t byte = U8("a Boolean");
                // A byte other than 0 or 1 is refused instead of being taken as true.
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

    std::uint32_t AddNode(Node node, std::size_t idOffset) {
        // A record is added after its contents were read, so objects written in place get lower
        // indexes than their owner: if object 1 contains object 2 inline, object 2 becomes node 0
        // and object 1 node 1.
        const auto index = static_cast<std::uint32_t>(nodes_.size());
        if (!ids_.Add(node.id, index)) Fail(fmt::format("object id {0} occurs twice", node.id), idOffset);
        nodes_.push_back(node);
        return index;
    }

    // Takes only libraries and records that define an object. Nulls, references and boxed
    // primitives make sense inside a member or element and are refused here; Run has already dealt
    // with the message end.
    void ReadTopLevel(std::uint8_t type, std::size_t offset) {
        switch (static_cast<Record>(type)) {
            case Record::BinaryLibrary: ReadLibrary(); return;
            case Record::ClassWithId:
            case Record::SystemClassWithMembersAndTypes:
            case Record::ClassWithMembersAndTypes:
            case Record::BinaryObjectString:
            case Record::BinaryArray:
            case Record::ArraySinglePrimitive:
            case Record::ArraySingleObject:
            case Record::ArraySingleString: ReadNodeRecord(type, offset, 0); return;
            default: break;
        }
        Fail(fmt::format("unexpected {0} at top level", DescribeRecord(type)), offset);
    }

    void ReadLibrary() {
        const std::size_t offset = pos_;
        const std::int32_t id = I32("a library id");
        const std::string_view name = LengthPrefixed("a library name");
        // A failing emplace means the id is taken. A second definition is an error, not a
        // replacement, since classes read earlier may have used the first name.
        if (!libraries_.emplace(id, std::string(name)).second) Fail(fmt::format("library id {0} occurs twice", id), offset);
    }

    // A record that defines an object; answers its node.
    std::uint32_t ReadNodeRecord(std::uint8_t type, std::size_t offset, int depth) {
        // Stops the mutual recursion of ReadValue and ReadNodeRecord on hostile nesting, and keeps
        // Scratch within its range: depth 32 still passes, and there are 34 buffers.
        if (depth > kMaxInlineDepth) Fail("records are nested too deeply", offset);
        switch (static_cast<Record>(type)) {
            // Reuses the description of an earlier object, named by that object's id. The
            // description must be known by now, because without the member types the values that
            // follow cannot be told apart.
            case Record::ClassWithId: {
                const std::size_t idOffset = pos_;
                const std::int32_t id = I32("an object id");
                const std::size_t metaOffset = pos_;
                const std::int32_t metadataId = I32("a metadata id");
                auto found = metaById_.find(metadataId);
                if (found == metaById_.end()) {
                    Fail(fmt::format("object {0} refers to class metadata {1}, which is not defined before it", id, metadataId),
                         metaOffset);
                }
                return ReadClassValues(id, found->second, offset, idOffset, depth);
            }
            case Record::SystemClassWithMembersAndTypes:
            case Record::ClassWithMembersAndTypes: return ReadClassWithTypes(type, offset, depth);
            case Record::BinaryObjectString: {
                const std::size_t idOffset = pos_;
                Node node;
                node.kind = Node::Kind::String;
                node.offset = static_cast<std::uint32_t>(offset);
                node.id = I32("a string id");
                const std::string_view text = LengthPrefixed("a string");
                // Keeps the position and byte count only; the text is copied when the graph is
                // built, so strings that nothing refers to are never copied.
                node.first = static_cast<std::uint32_t>(text.data() - data_.data());
                node.count = static_cast<std::uint32_t>(text.size());
                return AddNode(node, idOffset);
            }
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
                // ReadElements applies the strings-only check to this kind of array and not to
                // arrays of objects.
                const bool strings = type == static_cast<std::uint8_t>(Record::ArraySingleString);
                return ReadElements(id, length, strings, offset, idOffset, depth);
            }
            case Record::BinaryArray: return ReadBinaryArray(offset, depth);
            default: break;
        }
        Fail(fmt::format("unexpected {0}", DescribeRecord(type)), offset);
    }

    // The parts must be read in stream order: id, class name, member count, names, binary types,
    // additional type data, the library id for non-system classes, and then the values. The
    // finished description is stored for later ClassWithId records.
    std::uint32_t ReadClassWithTypes(std::uint8_t type, std::size_t offset, int depth) {
        const bool system = type == static_cast<std::uint8_t>(Record::SystemClassWithMembersAndTypes);
        const std::size_t idOffset = pos_;
        const std::int32_t id = I32("an object id");
        auto info = std::make_shared<ClassInfo>();
        info->name = std::string(LengthPrefixed("a class name"));
        const std::size_t countOffset = pos_;
        const std::int32_t count = Count("a member count");
        // Each member needs at least one byte for its name, so a larger count cannot be true.
        // Testing before the resize keeps a few bytes of input from causing a huge allocation.
        if (static_cast<std::size_t>(count) > Remaining()) {
            Fail(fmt::format("class {0} claims {1} members, more than the data holds", info->name, count), countOffset);
        }
        info->members.resize(static_cast<std::size_t>(count));
        for (MemberInfo& member : info->members) member.name = std::string(LengthPrefixed("a member name"));

        Meta meta;
        meta.wire.resize(info->members.size());
        // The stream lists the binary types of all members first and the additional data for them
        // afterwards, so one loop cannot read both.
        for (MemberWire& member : meta.wire) {
            const std::size_t typeOffset = pos_;
            const std::uint8_t code = U8("a member's binary type");
            if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                Fail(fmt::format("class {0} has a member of unknown binary type {1}", info->name, code), typeOffset);
            }
            member.binaryType = static_cast<BinaryType>(code);
        }
        // The class name and library id of each member, kept until MemberType turns them into a
        // type. Entries stay empty for members that are not classes.
        std::vector<std::pair<std::string, std::int32_t>> classNames(info->members.size());
        for (std::size_t i = 0; i < info->members.size(); ++i) {
            MemberWire& member = meta.wire[i];
            switch (member.binaryType) {
                case BinaryType::Primitive:
                case BinaryType::PrimitiveArray:
                    member.primitive = ReadPrimitiveType("a member's primitive type");
                    break;
                case BinaryType::SystemClass: classNames[i].first = std::string(LengthPrefixed("a member's class name")); break;
                case BinaryType::Class:
                    classNames[i].first = std::string(LengthPrefixed("a member's class name"));
                    classNames[i].second = I32("a member's library id");
                    break;
                default: break;
            }
        }
        // A system class has no library id in the stream. Its library stays empty, and Classify
        // uses that to recognise it.
        if (!system) {
            const std::size_t libraryOffset = pos_;
            info->library = LibraryName(I32("a class's library id"), libraryOffset);
        }
        for (std::size_t i = 0; i < info->members.size(); ++i) {
            info->members[i].type = MemberType(meta.wire[i], classNames[i], offset);
        }

        meta.info = info;
        Classify(meta, offset);
        // An index instead of a pointer, because metas_ may move its contents when classes written
        // in place are added.
        const auto index = static_cast<std::uint32_t>(metas_.size());
        metas_.push_back(std::move(meta));
        // Registered before the values are read, so that an object of the same class nested in a
        // member can already refer to this description.
        if (!metaById_.emplace(id, index).second) Fail(fmt::format("object id {0} occurs twice", id), idOffset);
        return ReadClassValues(id, index, offset, idOffset, depth);
    }

    // Libraries have to be announced before a class names them; an unknown id is an error and is
    // not put off until later.
    const std::string& LibraryName(std::int32_t id, std::size_t offset) const {
        auto found = libraries_.find(id);
        if (found == libraries_.end()) Fail(fmt::format("library {0} is not defined before its use", id), offset);
        return found->second;
    }

    TypePtr MemberType(const MemberWire& member, const std::pair<std::string, std::int32_t>& className,
                       std::size_t offset) {
        switch (member.binaryType) {
            case BinaryType::Primitive: return PrimitiveTypePtr(member.primitive);
            case BinaryType::String: return Type::String();
            case BinaryType::SystemClass:
                // A list is recognised by the start of its name, and its element type is then
                // taken from the rest. The same test stands under Class, so a list that is stored
                // with a library becomes a list type too.
                if (className.first.starts_with(wire::kListPrefix)) return Type::List(ListElement(className.first, offset));
                if (className.first == wire::kHashtableName) return Type::Hashtable();
                return Type::Class(className.first);
            case BinaryType::Class: {
                const std::string& library = LibraryName(className.second, offset);
                if (className.first.starts_with(wire::kListPrefix)) return Type::List(ListElement(className.first, offset));
                return Type::Class(className.first, library);
            }
            // A null type is not an error yet, because lists and hash tables have such members.
            // BuildObject refuses them when an ordinary class is built.
            default: return nullptr;  // objects and arrays: only inside lists and hash tables
        }
    }

    // Creates each primitive type on first use and then shares it, so members and lists of Int32
    // point to one Type.
    TypePtr PrimitiveTypePtr(PrimitiveType primitive) {
        TypePtr& type = primitiveTypes_[static_cast<std::size_t>(primitive)];
        if (!type) type = Type::Primitive(primitive);
        return type;
    }

    // The element type named inside "System.Collections.Generic.List`1[[<type>, <assembly>]]".
    TypePtr ListElement(const std::string& listName, std::size_t offset) {
        // Keyed by the full list name. Lists of the same name therefore share one element pointer,
        // and EnumElement relies on that address as its key.
        auto found = listElements_.find(listName);
        if (found != listElements_.end()) return found->second;
        std::string_view inner(listName);
        inner.remove_prefix(wire::kListPrefix.size());
        // The first bracket after the prefix must already be the closing pair. This refuses nested
        // generics and element types that are arrays, such as System.Int32[].
        if (!inner.ends_with("]]") || inner.find_first_of("[]") != inner.size() - 2) {
            Fail("unsupported list type " + listName, offset);
        }
        inner.remove_suffix(2);
        const std::size_t comma = inner.find(',');
        std::string_view name = inner.substr(0, comma);
        std::string_view assembly = comma == std::string_view::npos ? std::string_view() : inner.substr(comma + 1);
        while (!assembly.empty() && assembly.front() == ' ') assembly.remove_prefix(1);
        // Types from mscorlib get an empty library, the same as system classes have elsewhere.
        if (assembly.starts_with("mscorlib")) assembly = {};

        TypePtr element;
        // A few known names become built-in types, and others are assumed to be classes. An enum
        // cannot be told from a class by name, so BuildList may correct the choice later.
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

    // The order of the tests matters. An enum is known by its single value member and has to be
    // caught before the test for an empty library, or a system enum would end up as OtherSystem.
    // What matches none of the tests stays User.
    void Classify(Meta& meta, std::size_t offset) {
        const ClassInfo& info = *meta.info;
        if (info.name.starts_with(wire::kListPrefix)) {
            meta.shape = Meta::Shape::List;
            meta.listElement = ListElement(info.name, offset);
            meta.first = info.Find("_items");
            meta.second = info.Find("_size");
            // Checking that _size is a plain Int32 lets BuildList read int32 without testing the
            // tag. What _items holds is checked later, in ArrayOf.
            if (meta.first < 0 || meta.second < 0 ||
                meta.wire[static_cast<std::size_t>(meta.second)].binaryType != BinaryType::Primitive ||
                meta.wire[static_cast<std::size_t>(meta.second)].primitive != PrimitiveType::Int32) {
                Fail(info.name + " lacks the members _items and _size (Int32)", offset);
            }
        } else if (info.name == wire::kHashtableName) {
            meta.shape = Meta::Shape::Hashtable;
            meta.first = info.Find("Keys");
            meta.second = info.Find("Values");
            if (meta.first < 0 || meta.second < 0) Fail("a hash table lacks its members Keys and Values", offset);
        } else if (info.members.size() == 1 && info.members[0].name == wire::kEnumValueMember) {
            // BuildNode reads the enum's number straight from the union, which is valid only
            // because other base types are refused here.
            if (meta.wire[0].binaryType != BinaryType::Primitive || meta.wire[0].primitive != PrimitiveType::Int32) {
                Fail("enum " + info.name + " is not based on Int32", offset);
            }
            meta.shape = Meta::Shape::Enum;
            meta.enumType = Type::Enum(info.name, info.library);
        } else if (info.library.empty()) {
            meta.shape = Meta::Shape::OtherSystem;
        }
    }

    // Collects the values in the buffer of its nesting level and appends them to raws_ in one
    // piece at the end. Writing to raws_ directly would mix them with the values of objects
    // written in place, and a node needs its values side by side.
    std::uint32_t ReadClassValues(std::int32_t id, std::uint32_t metaIndex, std::size_t offset, std::size_t idOffset,
                                  int depth) {
        std::vector<Raw>& values = Scratch(depth);
        const std::size_t memberCount = metas_[metaIndex].wire.size();
        for (std::size_t i = 0; i < memberCount; ++i) {
            // Copied, not referenced: reading a value can add a class to metas_ and move the
            // entries.
            const MemberWire member = metas_[metaIndex].wire[i];
            // The class description already gives the type of primitive members, so the stream
            // holds their bare bytes without a record type in front.
            if (member.binaryType == BinaryType::Primitive) {
                values.push_back(ReadPrimitive(member.primitive));
            } else {
                values.push_back(ReadValue(depth, false));
            }
        }
        Node node;
        node.kind = Node::Kind::Class;
        node.id = id;
        node.offset = static_cast<std::uint32_t>(offset);
        node.meta = metaIndex;
        node.first = static_cast<std::uint32_t>(raws_.size());
        node.count = static_cast<std::uint32_t>(values.size());
        raws_.insert(raws_.end(), values.begin(), values.end());
        // Leaves the buffer empty for the next record at this level and keeps its memory for
        // reuse.
        values.clear();
        return AddNode(node, idOffset);
    }

    // A value held by a member or an array element: a null, a reference, a boxed primitive,
    // or a record written in place. Libraries announced in between are taken in passing.
    Raw ReadValue(int depth, bool inArray) {
        for (;;) {
            Raw raw;
            const std::size_t offset = pos_;
            raw.offset = static_cast<std::uint32_t>(offset);
            const std::uint8_t type = U8("a member value");
            switch (static_cast<Record>(type)) {
                case Record::BinaryLibrary: ReadLibrary(); continue;
                // A fresh Raw already is a null.
                case Record::ObjectNull: return raw;
                case Record::ObjectNullMultiple256:
                case Record::ObjectNullMultiple: {
                    // A member is exactly one value, so a run would shift the members after it.
                    if (!inArray) Fail("a run of nulls outside an array", offset);
                    raw.tag = Raw::Tag::NullRun;
                    // The two record types differ in the width of the count: one byte for the
                    // short form, a signed Int32 for the long one.
                    raw.int32 = type == static_cast<std::uint8_t>(Record::ObjectNullMultiple256)
                                    ? U8("a null count")
                                    : Count("a null count");
                    // Such a run would add an entry that fills no element.
                    if (raw.int32 == 0) Fail("a run of zero nulls", offset);
                    return raw;
                }
                case Record::MemberReference:
                    raw.tag = Raw::Tag::Ref;
                    raw.int32 = I32("a reference");
                    return raw;
                case Record::MemberPrimitiveTyped: {
                    const PrimitiveType primitive = ReadPrimitiveType("a boxed primitive's type");
                    Raw value = ReadPrimitive(primitive);
                    // Moves the offset back from the value's bytes to the start of the record, so
                    // that errors point to the same place as for other values.
                    value.offset = raw.offset;
                    return value;
                }
                default: break;
            }
            raw.tag = Raw::Tag::Node;
            // One level deeper means a separate scratch buffer, so the values gathered so far at
            // this level are not disturbed.
            raw.node = ReadNodeRecord(type, offset, depth + 1);
            return raw;
        }
    }

    // One buffer per nesting level, allocated up front so that deeper levels never move the
    // buffers of the levels still being filled.
    std::vector<Raw>& Scratch(int depth) { return scratch_[static_cast<std::size_t>(depth)]; }

    std::uint32_t ReadPrimitiveElements(std::int32_t id, std::int32_t length, PrimitiveType primitive, std::size_t offset,
                                        std::size_t idOffset) {
        // Leaves the elements in the data and notes where they start, then skips them. An array of
        // 1000 Int32 advances pos_ by 4000 bytes and adds a single node; Elements converts the
        // values if they are needed.
        const std::size_t bytes = static_cast<std::size_t>(length) * wire::PrimitiveSize(primitive);
        if (bytes > Remaining()) {
            Fail(fmt::format("an array of {0} elements runs past the end of the data", length), offset);
        }
        Node node;
        node.kind = Node::Kind::PrimitiveArray;
        node.primitive = primitive;
        node.id = id;
        node.offset = static_cast<std::uint32_t>(offset);
        node.first = static_cast<std::uint32_t>(pos_);
        node.count = static_cast<std::uint32_t>(length);
        node.length = static_cast<std::uint32_t>(length);
        // Checked while reading, so a bad byte is found even in elements beyond a list's size,
        // which are never built.
        if (primitive == PrimitiveType::Boolean) {
            for (std::size_t i = 0; i < bytes; ++i) {
                if (static_cast<std::uint8_t>(data_[pos_ + i]) > 1) Fail("a Boolean array element is neither 0 nor 1", pos_ + i);
            }
        }
        pos_ += bytes;
        return AddNode(node, idOffset);
    }

    std::uint32_t ReadElements(std::int32_t id, std::int32_t length, bool stringsOnly, std::size_t offset,
                               std::size_t idOffset, int depth) {
        std::vector<Raw>& elements = Scratch(depth);
        const std::size_t start = elements.size();
        // Counts elements, not records. With a length of 5, a string and a run of four nulls bring
        // it to 5 after two records. Memory grows with the records read, so a huge length alone
        // allocates nothing.
        std::int64_t filled = 0;
        while (filled < length) {
            const Raw raw = ReadValue(depth, true);
            if (raw.tag == Raw::Tag::NullRun) {
                // Compared with the room that is left, so a run cannot push the count past the
                // declared length.
                if (raw.int32 > length - filled) Fail("a run of nulls overruns its array", raw.offset);
                filled += raw.int32;
            } else {
                // Accepts nulls, references and strings written in place. The target of a
                // reference cannot be checked here, as it may not have been read yet.
                if (stringsOnly && raw.tag != Raw::Tag::Null && raw.tag != Raw::Tag::Ref &&
                    !(raw.tag == Raw::Tag::Node && nodes_[raw.node].kind == Node::Kind::String)) {
                    Fail("a string array holds something other than strings", raw.offset);
                }
                ++filled;
            }
            elements.push_back(raw);
        }
        Node node;
        node.kind = Node::Kind::ObjectArray;
        node.id = id;
        node.offset = static_cast<std::uint32_t>(offset);
        node.first = static_cast<std::uint32_t>(raws_.size());
        node.count = static_cast<std::uint32_t>(elements.size() - start);
        node.length = static_cast<std::uint32_t>(length);
        raws_.insert(raws_.end(), elements.begin() + static_cast<std::ptrdiff_t>(start), elements.end());
        elements.resize(start);
        return AddNode(node, idOffset);
    }

    // Reads the general array record, of which only the one-dimensional form is supported. The
    // data that follows the element type depends on that type and must be consumed even where it
    // is not used, or the elements would be read from the wrong position.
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
        if (rank != 1) Fail(fmt::format("unsupported array rank {0}", rank), rankOffset);
        const std::int32_t length = Count("an array length");
        const std::size_t typeOffset = pos_;
        const std::uint8_t elementType = U8("an array's element type");
        switch (static_cast<BinaryType>(elementType)) {
            case BinaryType::Primitive: {
                const PrimitiveType primitive = ReadPrimitiveType("an array's element type");
                return ReadPrimitiveElements(id, length, primitive, offset, idOffset);
            }
            // The name is read to get past it and then dropped: a list takes its element type from
            // its own name.
            case BinaryType::SystemClass: LengthPrefixed("an array's element class"); break;
            case BinaryType::Class:
                LengthPrefixed("an array's element class");
                LibraryName(I32("an array's element library"), pos_ - 4);
                break;
            // An array whose elements are primitive arrays. The elements are records or
            // references, so they are read like objects.
            case BinaryType::PrimitiveArray:
                ReadPrimitiveType("an array's element type");
                break;
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray: break;
            default: Fail(fmt::format("an array has unknown element type {0}", elementType), typeOffset);
        }
        return ReadElements(id, length, static_cast<BinaryType>(elementType) == BinaryType::String, offset, idOffset,
                            depth);
    }

    // --- building the graph ------------------------------------------------------------

    void Charge(std::uint64_t bytes, std::size_t offset) {
        // Must be called before the memory is allocated. A record of five bytes can announce two
        // billion nulls, and one long string can be referenced many times and copied each time, so
        // the size of the input alone does not limit the result.
        spent_ += bytes;
        if (spent_ > budget_) {
            Fail(fmt::format("the data would expand to more than {0} bytes in memory", budget_), offset);
        }
    }

    // For the second pass only: the table of ids is complete by then, so references to objects
    // defined later are found as well.
    std::uint32_t Resolve(const Raw& raw) {
        if (raw.tag == Raw::Tag::Node) return raw.node;
        const std::uint32_t node = ids_.Find(raw.int32);
        if (node == IdTable::kNone) {
            Fail(fmt::format("a reference to object {0}, which the data does not contain", raw.int32), raw.offset);
        }
        return node;
    }

    // Turns a single raw into a Value. Runs of nulls have to be expanded by Elements before this
    // point and count as an error here.
    Value BuildRaw(const Raw& raw, int depth) {
        switch (raw.tag) {
            case Raw::Tag::Null: return {};
            case Raw::Tag::Boolean: return raw.boolean;
            case Raw::Tag::Int32: return raw.int32;
            case Raw::Tag::Int64: return raw.int64;
            case Raw::Tag::Single: return raw.single;
            case Raw::Tag::Double: return raw.real;
            case Raw::Tag::Ref:
            case Raw::Tag::Node: return BuildNode(Resolve(raw), depth);
            case Raw::Tag::NullRun: break;
        }
        Fail("a run of nulls outside an array", raw.offset);
    }

    // Marks an object as taken into the graph; an object met twice would make a shared or
    // cyclic graph, which the save files never hold.
    void Take(Node& node) {
        if (node.used) Fail(fmt::format("object {0} is referenced more than once", node.id), node.offset);
        node.used = true;
    }

    Value BuildNode(std::uint32_t index, int depth) {
        if (depth > kMaxGraphDepth) Fail("objects are nested too deeply", nodes_[index].offset);
        // This reference stays valid through the recursion because building adds no nodes.
        Node& node = nodes_[index];
        // Strings are handled before Take, so several members may share one. Each use gets its own
        // copy and is charged for it.
        if (node.kind == Node::Kind::String) {
            Charge(sizeof(Value) + node.count, node.offset);
            return std::string(data_.substr(node.first, node.count));
        }
        if (node.kind != Node::Kind::Class) Fail("an array where an object is expected", node.offset);
        // Marked before the members are built, so an object that contains itself is refused at the
        // second meeting instead of recursing up to the depth limit.
        Take(node);
        const Meta& meta = metas_[node.meta];
        switch (meta.shape) {
            case Meta::Shape::User: return BuildObject(node, meta, depth);
            case Meta::Shape::Enum: {
                Charge(sizeof(Value), node.offset);
                // Classify admits an enum only with one Int32 member, so the first raw is its
                // number.
                return EnumValue{meta.enumType, raws_[node.first].int32};
            }
            case Meta::Shape::List: return BuildList(node, meta, depth);
            case Meta::Shape::Hashtable: return BuildHashtable(node, meta, depth);
            case Meta::Shape::OtherSystem: break;
        }
        Fail("unsupported .NET class " + meta.info->name, node.offset);
    }

    Value BuildObject(const Node& node, const Meta& meta, int depth) {
        Charge(sizeof(Value) + sizeof(Object) + node.count * sizeof(Value), node.offset);
        auto object = std::make_unique<Object>();
        object->classInfo = meta.info;
        object->members.reserve(node.count);
        for (std::uint32_t i = 0; i < node.count; ++i) {
            // The type is tested before the value, so such a member is refused even when it holds
            // null.
            if (!meta.info->members[i].type) {
                Fail(fmt::format("member {0} of class {1} is an array or an untyped object, which save files do not use",
                                 meta.info->members[i].name, meta.info->name),
                     node.offset);
            }
            // Members are added in declaration order, so position i here matches position i in the
            // class info.
            object->members.push_back(BuildRaw(raws_[node.first + i], depth + 1));
        }
        return object;
    }

    // The array record a list or hash table member refers to.
    Node& ArrayOf(const Node& owner, int member, std::string_view what) {
        // The member may hold the array in place or refer to it by id. A null is refused as well,
        // so BuildList deals with a missing array before it calls this.
        const Raw& raw = raws_[owner.first + static_cast<std::uint32_t>(member)];
        if (raw.tag != Raw::Tag::Ref && raw.tag != Raw::Tag::Node) Fail(fmt::format("{0} is not an array", what), raw.offset);
        Node& array = nodes_[Resolve(raw)];
        if (array.kind != Node::Kind::ObjectArray && array.kind != Node::Kind::PrimitiveArray) {
            Fail(fmt::format("{0} is not an array", what), raw.offset);
        }
        // Arrays count as taken too: two lists that share one element array are refused.
        Take(array);
        return array;
    }

    // The first `count` elements of an array, null runs expanded.
    std::vector<Value> Elements(const Node& array, std::uint32_t count, int depth) {
        // Charged before the reserve, since the count may come from null runs that take up hardly
        // any input.
        Charge(static_cast<std::uint64_t>(count) * sizeof(Value), array.offset);
        std::vector<Value> values;
        values.reserve(count);
        if (array.kind == Node::Kind::PrimitiveArray) {
            // Borrows the read position so that ReadPrimitive can be used on the stored bytes, and
            // puts it back afterwards. The bytes were checked against the end of the data when the
            // array was read.
            const std::size_t saved = pos_;
            pos_ = array.first;
            for (std::uint32_t i = 0; i < count; ++i) values.push_back(BuildRaw(ReadPrimitive(array.primitive), depth));
            pos_ = saved;
            return values;
        }
        // Stops at the requested count, so entries behind a list's size are never built and
        // references in them are never resolved.
        for (std::uint32_t i = 0; i < array.count && values.size() < count; ++i) {
            const Raw& raw = raws_[array.first + i];
            if (raw.tag == Raw::Tag::NullRun) {
                // Cuts a run that reaches past the count: with a count of 3, one item and a run of
                // three nulls, two nulls are added. The resize fills with default Values, which
                // are nulls.
                const std::size_t nulls = std::min<std::size_t>(static_cast<std::size_t>(raw.int32), count - values.size());
                values.resize(values.size() + nulls);
            } else {
                values.push_back(BuildRaw(raw, depth));
            }
        }
        return values;
    }

    Value BuildList(const Node& node, const Meta& meta, int depth) {
        // Classify has ensured that this is an Int32, so the tag needs no test.
        const Raw& size = raws_[node.first + static_cast<std::uint32_t>(meta.second)];
        if (size.int32 < 0) Fail(fmt::format("a list's size is negative ({0})", size.int32), size.offset);
        const Raw& itemsRaw = raws_[node.first + static_cast<std::uint32_t>(meta.first)];
        Charge(sizeof(Value) + sizeof(List), node.offset);
        auto list = std::make_unique<List>();
        list->element = meta.listElement;
        // A list without an array is accepted as empty if its size is 0 as well.
        if (itemsRaw.tag == Raw::Tag::Null) {
            if (size.int32 != 0) Fail("a list of elements has no element array", itemsRaw.offset);
            return list;
        }
        const Node& items = ArrayOf(node, meta.first, "a list's _items");
        if (static_cast<std::uint32_t>(size.int32) > items.length) {
            Fail(fmt::format("a list's size {0} exceeds its array's length {1}", size.int32, items.length), size.offset);
        }
        // Takes _size elements, not the whole array, whose length is the list's capacity: a size
        // of 5 in an array of 8 gives five items.
        list->items = Elements(items, static_cast<std::uint32_t>(size.int32), depth + 1);
        // The list's name cannot tell an mscorlib enum from a class; its elements can.
        if (list->element->kind == Type::Kind::Class) {
            // The first element that is not null decides. If it is an enum of the declared name
            // the element type is replaced; otherwise the declared class stays, as it does for
            // lists that are empty or hold only nulls.
            for (const Value& item : list->items) {
                if (const auto* boxed = std::get_if<EnumValue>(&item)) {
                    if (boxed->type->name == list->element->name) list->element = EnumElement(list->element, boxed->type);
                    break;
                }
                if (!IsNull(item)) break;
            }
        }
        return list;
    }

    // Cached by the address of the declared type, so lists with the same element share one enum
    // type. The address stays valid because listElements_ holds the declared type. The library
    // comes from the declaration, or from the element when the declaration has none.
    TypePtr EnumElement(const TypePtr& declared, const TypePtr& boxed) {
        auto found = enumElements_.find(declared.get());
        if (found != enumElements_.end()) return found->second;
        TypePtr element = Type::Enum(declared->name, declared->library.empty() ? boxed->library : declared->library);
        enumElements_.emplace(declared.get(), element);
        return element;
    }

    // Keys and values are two parallel arrays in which entry i of one belongs to entry i of the
    // other. The entries keep the order of the stream.
    Value BuildHashtable(const Node& node, const Meta& meta, int depth) {
        Charge(sizeof(Value) + sizeof(Hashtable), node.offset);
        const Node& keys = ArrayOf(node, meta.first, "a hash table's Keys");
        const Node& values = ArrayOf(node, meta.second, "a hash table's Values");
        // Compares declared lengths, in which null runs count in full. With equal lengths the loop
        // below can use one index for both arrays.
        if (keys.length != values.length) {
            Fail(fmt::format("a hash table has {0} keys but {1} values", keys.length, values.length), node.offset);
        }
        std::vector<Value> keyValues = Elements(keys, keys.length, depth + 1);
        std::vector<Value> valueValues = Elements(values, values.length, depth + 1);
        auto table = std::make_unique<Hashtable>();
        table->entries.reserve(keyValues.size());
        std::unordered_set<std::int32_t> seen;
        for (std::size_t i = 0; i < keyValues.size(); ++i) {
            // A null key fails here too, since it is not an Int32.
            const auto* key = std::get_if<std::int32_t>(&keyValues[i]);
            if (!key) Fail(fmt::format("a hash table key is {0}, not an Int32", DescribeValue(keyValues[i])), keys.offset);
            if (!seen.insert(*key).second) Fail(fmt::format("hash table key {0} occurs twice", *key), keys.offset);
            table->entries.emplace_back(*key, std::move(valueValues[i]));
        }
        return table;
    }

    std::string_view data_;
    std::size_t pos_ = 0;
    IdTable ids_;
    std::vector<Node> nodes_;
    std::vector<Raw> raws_;
    // Never resized after construction, because ReadClassValues and ReadElements hold references
    // to their buffer while deeper levels are being read.
    std::vector<std::vector<Raw>> scratch_;
    std::vector<Meta> metas_;
    // From the id of the object that introduced a class to its index in metas_.
    std::unordered_map<std::int32_t, std::uint32_t> metaById_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::unordered_map<std::string, TypePtr> listElements_;
    std::unordered_map<const Type*, TypePtr> enumElements_;
    TypePtr primitiveTypes_[17];
    // The limit is fixed at construction, and spent_ only grows, so the budget covers the whole
    // graph and not single objects.
    std::uint64_t budget_ = 0;
    std::uint64_t spent_ = 0;
};

}  // namespace

// Each call gets its own decoder, so calls share no state here. Strings and names are copied, so
// the bytes need not outlive the call.
Value Decode(std::string_view bytes) { return Decoder(bytes).Run(); }

}  // namespace engine::nrbf
