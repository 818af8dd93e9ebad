/*
 * Reads a serialized .NET object stream in one forward pass and stores it in flat tables: nodes_
 * for objects, arrays and top-level strings, raws_ for their member and element values, and metas_
 * for class layouts. The constructor runs Parse, which checks the header and then hands records to
 * ReadTopLevel until the message end. Records nested in others are read by ReadNodeRecord and
 * ReadValue calling each other, with a limit on depth. References are kept as ids because their
 * targets may come later, while libraries and class layouts must come before their use. Problems
 * in the data are reported through Fail with a byte offset.
 */
#include "RecordReader.h"

#include <fmt/format.h>

#include <cstring>

namespace engine::nrbf::detail {

namespace {

// Knows record types that the reader refuses as well, so that errors can name them. An empty
// result means an unknown number, and DescribeRecord then prints the number itself.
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

}  // namespace

std::string DescribeRecord(std::uint8_t type) {
    const std::string_view name = RecordName(type);
    return name.empty() ? fmt::format("unknown record type {0}", type) : fmt::format("record {0}", name);
}

// ReadNodeRecord accepts depths from 0 to kMaxInlineDepth, and arrays use one scratch buffer per
// depth, so at least kMaxInlineDepth + 1 buffers are needed.
RecordReader::RecordReader(std::string_view data) : ByteCursor(data), ids_(data.size()), scratch_(kMaxInlineDepth + 2) {
    // Rough upper estimates for typical streams; growth beyond stays possible.
    nodes_.reserve(data.size() / 64 + 16);
    // For 6400 bytes of data this reserves 416 value slots, and the line above 116 nodes.
    raws_.reserve(data.size() / 16 + 16);
    Parse();
}

void RecordReader::Parse() {
    if (data_.empty()) Fail("the data is empty", 0);
    // Keeps offsets and lengths within 32 bits, which the casts to std::uint32_t throughout this
    // reader depend on.
    if (data_.size() > INT32_MAX) Fail("the data is larger than 2 GiB", 0);
    if (static_cast<std::uint8_t>(data_[0]) != static_cast<std::uint8_t>(Record::SerializedStreamHeader)) {
        Fail("the data is not an MS-NRBF stream: it does not start with a serialization header", 0);
    }
    // Four Int32 values follow the type byte, at offsets 1, 5, 9 and 13, so the first record after
    // the header starts at 17.
    pos_ = 1;
    rootId_ = I32("the header's root id");
    // Read to move the cursor on; the value is not used.
    I32("the header's header id");
    const std::int32_t major = I32("the header's major version");
    const std::int32_t minor = I32("the header's minor version");
    // Offset 9 is where the major version is stored.
    if (major != 1 || minor != 0) Fail(fmt::format("unsupported format version {0}.{1}", major, minor), 9);
    for (;;) {
        const std::size_t offset = pos_;
        // Data that stops without a message end record fails at this read, which is why the label
        // mentions it.
        const std::uint8_t type = U8("a record type (the data ends before the message end)");
        // Parsing stops here, and bytes after this record are not looked at.
        if (type == static_cast<std::uint8_t>(Record::MessageEnd)) break;
        ReadTopLevel(type, offset);
    }
}

// Called once a record's contents have been read, so records nested inside it have lower indices
// than the record itself. Ids share one table with the strings that Place enters, so a clash
// between the two is found as well.
std::uint32_t RecordReader::AddNode(const Node& node, std::size_t idOffset) {
    const auto index = static_cast<std::uint32_t>(nodes_.size());
    // The index is that of the slot the next line fills; nothing may be added to nodes_ in
    // between.
    if (!ids_.Add(node.id, index)) Fail(fmt::format("object id {0} occurs twice", node.id), idOffset);
    nodes_.push_back(node);
    return index;
}

// Stores a value in its final slot and, for a string written in place, enters its id. This can't
// happen in ReadValue, which does not know the slot yet.
void RecordReader::Place(std::size_t index, const Raw& raw) {
    raws_[index] = raw;
    // Nested objects and arrays were entered by AddNode already, and the remaining tags define no
    // id.
    if (raw.tag != Raw::Tag::String) return;
    std::int32_t id;
    // The id follows the record's type byte, hence the 1. ReadValue has already read past these
    // bytes, so they lie within the data; memcpy is used because they may not be aligned.
    std::memcpy(&id, data_.data() + raw.offset + 1, sizeof id);
    if (!ids_.Add(id, static_cast<std::uint32_t>(index) | kRawIndexFlag)) {
        Fail(fmt::format("object id {0} occurs twice", id), raw.offset + 1);
    }
}

// Accepts the records that may stand on their own. Nulls, references and boxed primitives make
// sense only as a member or element and are refused here.
void RecordReader::ReadTopLevel(std::uint8_t type, std::size_t offset) {
    switch (static_cast<Record>(type)) {
        case Record::BinaryLibrary: ReadLibrary(); return;
        case Record::BinaryObjectString: {
            const std::size_t idOffset = pos_;
            Node node;
            node.kind = Node::Kind::String;
            node.offset = static_cast<std::uint32_t>(offset);
            node.id = I32("a string id");
            const std::string_view text = LengthPrefixed("a string");
            // For strings, first and count are the byte offset and byte length of the text in the
            // data; the text itself is not copied.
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
        // The returned index is dropped, because top-level records are found later through their
        // ids.
        case Record::ArraySingleString: ReadNodeRecord(type, offset, 0); return;
        default: break;
    }
    Fail(fmt::format("unexpected {0} at top level", DescribeRecord(type)), offset);
}

// Library ids have a table of their own, so a library and an object may use the same number.
void RecordReader::ReadLibrary() {
    const std::size_t offset = pos_;
    const std::int32_t id = I32("a library id");
    const std::string_view name = LengthPrefixed("a library name");
    if (!libraries_.emplace(id, std::string(name)).second) Fail(fmt::format("library id {0} occurs twice", id), offset);
}

// Reads one object or array whose type byte has been consumed already; offset is the position of
// that byte. Returns the record's index in nodes_.
std::uint32_t RecordReader::ReadNodeRecord(std::uint8_t type, std::size_t offset, int depth) {
    // Nested records are read by recursion, so this bounds how much stack the data can use.
    if (depth > kMaxInlineDepth) Fail("records are nested too deeply", offset);
    switch (static_cast<Record>(type)) {
        // An object without a layout of its own: the metadata id is the object id of an earlier
        // object whose record spelled out the layout.
        case Record::ClassWithId: {
            const std::size_t idOffset = pos_;
            const std::int32_t id = I32("an object id");
            const std::size_t metaOffset = pos_;
            const std::int32_t metadataId = I32("a metadata id");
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

// The stream gives all member names, then one type code for each member, then the extra type
// details for those that have them, and last the library id. The loops follow that order and can't
// be merged.
std::uint32_t RecordReader::ReadClassWithTypes(std::uint8_t type, std::size_t offset, int depth) {
    const bool system = type == static_cast<std::uint8_t>(Record::SystemClassWithMembersAndTypes);
    const std::size_t idOffset = pos_;
    const std::int32_t id = I32("an object id");
    auto info = std::make_shared<ClassInfo>();
    info->name = std::string(LengthPrefixed("a class name"));
    const std::size_t countOffset = pos_;
    const std::int32_t count = Count("a member count");
    // Each member takes at least one byte, so a larger count can't be true. Checking before the
    // resize keeps a false count from causing a huge allocation.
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
        // The raw byte is checked before the cast, so the switches on binaryType see known codes
        // only.
        if (code > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            Fail(fmt::format("class {0} has a member of unknown binary type {1}", info->name, code), typeOffset);
        }
        member.binaryType = static_cast<BinaryType>(code);
    }
    // Names and offsets are collected here and turned into types further down. The second part of
    // a pair is set just for members of type Class, the only ones with a library id.
    std::vector<std::pair<std::string, std::int32_t>> classNames(info->members.size());
    std::vector<std::size_t> classOffsets(info->members.size());
    for (std::size_t i = 0; i < info->members.size(); ++i) {
        MemberWire& member = meta.wire[i];
        classOffsets[i] = pos_;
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
    // System classes carry no library id. Their library stays empty, and Classify relies on that
    // to recognize them.
    if (!system) {
        const std::size_t libraryOffset = pos_;
        info->library = LibraryName(I32("a class's library id"), libraryOffset);
    }
    for (std::size_t i = 0; i < info->members.size(); ++i) {
        info->members[i].type = MemberType(meta.wire[i], classNames[i], classOffsets[i]);
        // A null type stands for an object or array member. Impl::Object refuses classes that have
        // one, while the list and hash table paths do not consult this flag.
        if (!info->members[i].type) meta.untypedMember = true;
    }

    meta.info = info;
    // Needs meta.info, meta.wire and the member names complete, so it has to come after the loops
    // above.
    Classify(meta, offset);
    const auto index = static_cast<std::uint32_t>(metas_.size());
    metas_.push_back(std::move(meta));
    // Entered before the values are read, so that an object nested inside the first one of its
    // class can already refer to this layout.
    if (!metaById_.emplace(id, index).second) Fail(fmt::format("object id {0} occurs twice", id), idOffset);
    return ReadClassValues(id, index, offset, idOffset, depth);
}

// Finds only libraries read so far, which enforces that a library is declared before it is used.
const std::string& RecordReader::LibraryName(std::int32_t id, std::size_t offset) const {
    auto found = libraries_.find(id);
    if (found == libraries_.end()) Fail(fmt::format("library {0} is not defined before its use", id), offset);
    return found->second;
}

// Turns a member's declared type into a Type. Objects and arrays give null, which the caller
// records in untypedMember.
TypePtr RecordReader::MemberType(const MemberWire& member, const std::pair<std::string, std::int32_t>& className,
                   std::size_t offset) {
    switch (member.binaryType) {
        case BinaryType::Primitive: return PrimitiveTypePtr(member.primitive);
        case BinaryType::String: return Type::String();
        case BinaryType::SystemClass:
            if (className.first.starts_with(wire::kListPrefix)) return Type::List(ListElement(className.first, offset));
            if (className.first == wire::kHashtableName) return Type::Hashtable();
            return Type::Class(className.first);
        case BinaryType::Class: {
            // Looked up even when the member turns out to be a list, so an undeclared library id
            // fails in both cases.
            const std::string& library = LibraryName(className.second, offset);
            if (className.first.starts_with(wire::kListPrefix)) return Type::List(ListElement(className.first, offset));
            return Type::Class(className.first, library);
        }
        default: return nullptr;  // objects and arrays: only inside lists and hash tables
    }
}

// Creates each primitive type on first use and then hands out the same pointer.
TypePtr RecordReader::PrimitiveTypePtr(PrimitiveType primitive) {
    TypePtr& type = primitiveTypes_[static_cast<std::size_t>(primitive)];
    if (!type) type = Type::Primitive(primitive);
    return type;
}

// Extracts the element type from a list's full class name. If "Foo, Lib]]" is left after the
// prefix, the name is "Foo" and the assembly "Lib". Results are cached by the full name, so each
// list type is taken apart once.
TypePtr RecordReader::ListElement(const std::string& listName, std::size_t offset) {
    auto found = listElements_.find(listName);
    if (found != listElements_.end()) return found->second;
    std::string_view inner(listName);
    inner.remove_prefix(wire::kListPrefix.size());
    // The first bracket must be the closing pair at the very end. "A[[B]], Lib]]" has one at
    // position 1 and is refused, so elements that are generic or array types are not supported.
    // Testing ends_with first also keeps size() - 2 from wrapping around.
    if (!inner.ends_with("]]") || inner.find_first_of("[]") != inner.size() - 2) {
        Fail("unsupported list type " + listName, offset);
    }
    inner.remove_suffix(2);
    const std::size_t comma = inner.find(',');
    // Without a comma, substr gets npos and returns the whole text.
    const std::string_view name = inner.substr(0, comma);
    std::string_view assembly = comma == std::string_view::npos ? std::string_view() : inner.substr(comma + 1);
    while (!assembly.empty() && assembly.front() == ' ') assembly.remove_prefix(1);
    // Core library types get an empty library, the same as classes from system records, so both
    // describe a type in the same way.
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

// Sorts a class into one of the shapes that ItemOfNode distinguishes, and checks the members that
// the later reading relies on. A class with a library that matches no branch keeps the default
// shape of Meta.
void RecordReader::Classify(Meta& meta, std::size_t offset) {
    const ClassInfo& info = *meta.info;
    if (info.name.starts_with(wire::kListPrefix)) {
        meta.shape = Meta::Shape::List;
        meta.listElement = ListElement(info.name, offset);
        meta.first = info.Find("_items");
        meta.second = info.Find("_size");
        // A negative position means the member is missing; testing that first keeps it from being
        // used as an index. The rest lets ListItems read _size as an Int32 directly and expect a
        // record, not a bare primitive, in _items.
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
        // Keys and Values must be able to hold an array or a reference to one, which a primitive
        // member can't. Whether they really do is checked by ArrayOf on reading.
        if (meta.first < 0 || meta.second < 0 ||
            meta.wire[static_cast<std::size_t>(meta.first)].binaryType == BinaryType::Primitive ||
            meta.wire[static_cast<std::size_t>(meta.second)].binaryType == BinaryType::Primitive) {
            Fail("a hash table lacks its members Keys and Values", offset);
        }
    } else if (info.members.size() == 1 && info.members[0].name == wire::kEnumValueMember) {
        // EnumNumber reads the int32 field without checking its tag, so other base types have to
        // be refused here.
        if (meta.wire[0].binaryType != BinaryType::Primitive || meta.wire[0].primitive != PrimitiveType::Int32) {
            Fail("enum " + info.name + " is not based on Int32", offset);
        }
        meta.shape = Meta::Shape::Enum;
        meta.enumType = Type::Enum(info.name, info.library);
    } else if (info.library.empty()) {
        // Not an error while parsing: such an object fails in ItemOfNode, when something asks for
        // it.
        meta.shape = Meta::Shape::OtherSystem;
    }
}

// Reads the values of one object into consecutive slots of raws_. If a class with 2 members gets
// slots 10 and 11, an object with 3 members written inside it gets 12 to 14.
std::uint32_t RecordReader::ReadClassValues(std::int32_t id, std::uint32_t metaIndex, std::size_t offset, std::size_t idOffset,
                              int depth) {
    const std::size_t count = metas_[metaIndex].wire.size();
    const std::size_t first = raws_.size();
    // The members' slots come first; records written in place inside them follow.
    raws_.resize(first + count);
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, and metas_ is indexed again on each pass, because reading a value can define a
        // new class and make metas_ move its contents. A reference held across ReadValue could
        // dangle.
        const MemberWire member = metas_[metaIndex].wire[i];
        // Primitive members are stored as bare values, with no record type byte in front; the
        // others start with one.
        const Raw raw = member.binaryType == BinaryType::Primitive ? ReadPrimitive(member.primitive)
                                                                   : ReadValue(depth, false);
        // Uses an index and not a pointer, since nested records may have made raws_ reallocate.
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

// Reads one value that starts with a record type byte. It loops because library records may stand
// before the value they are needed for; each pass takes a fresh offset, so errors point at the
// value itself.
Raw RecordReader::ReadValue(int depth, bool inArray) {
    for (;;) {
        Raw raw;
        const std::size_t offset = pos_;
        raw.offset = static_cast<std::uint32_t>(offset);
        const std::uint8_t type = U8("a member value");
        switch (static_cast<Record>(type)) {
            case Record::BinaryLibrary: ReadLibrary(); continue;
            // Relies on a new Raw being tagged as null.
            case Record::ObjectNull: return raw;
            case Record::ObjectNullMultiple256:
            case Record::ObjectNullMultiple: {
                // A class member has exactly one slot, so a run would have nowhere to go.
                if (!inArray) Fail("a run of nulls outside an array", offset);
                raw.tag = Raw::Tag::NullRun;
                raw.int32 = type == static_cast<std::uint8_t>(Record::ObjectNullMultiple256) ? U8("a null count")
                                                                                           : Count("a null count");
                // With runs of at least one, each array entry fills at least one element, so an
                // array can't have more entries than its length.
                if (raw.int32 == 0) Fail("a run of zero nulls", offset);
                return raw;
            }
            case Record::MemberReference:
                raw.tag = Raw::Tag::Ref;
                // The id is not checked here, as the record it names may not have been read yet.
                raw.int32 = I32("a reference");
                return raw;
            case Record::MemberPrimitiveTyped: {
                const PrimitiveType primitive = ReadPrimitiveType("a boxed primitive's type");
                Raw value = ReadPrimitive(primitive);
                // Moves the offset from the bare value back to the start of the record.
                value.offset = raw.offset;
                return value;
            }
            case Record::BinaryObjectString: {
                // Skipped here; Place reads the id from the data again once the slot is known.
                I32("a string id");
                const std::string_view text = LengthPrefixed("a string");
                raw.tag = Raw::Tag::String;
                raw.text.start = static_cast<std::uint32_t>(text.data() - data_.data());
                raw.text.length = static_cast<std::uint32_t>(text.size());
                return raw;
            }
            default: break;
        }
        // What remains must be an object or array written in place. It goes one level deeper, and
        // ReadNodeRecord refuses types it does not know.
        raw.tag = Raw::Tag::Node;
        raw.node = ReadNodeRecord(type, offset, depth + 1);
        return raw;
    }
}


// Leaves the elements undecoded in the data and notes where they start; Elements decodes them on
// request.
std::uint32_t RecordReader::ReadPrimitiveElements(std::int32_t id, std::int32_t length, PrimitiveType primitive,
                                    std::size_t offset, std::size_t idOffset) {
    const std::size_t bytes = static_cast<std::size_t>(length) * wire::PrimitiveSize(primitive);
    // Checked before the cursor moves, so later reads of the elements stay within the data.
    if (bytes > Remaining()) Fail(fmt::format("an array of {0} elements runs past the end of the data", length), offset);
    // Done now because the elements are not decoded during parsing; a wrong byte would otherwise
    // not show up here.
    if (primitive == PrimitiveType::Boolean) {
        for (std::size_t i = 0; i < bytes; ++i) {
            if (static_cast<std::uint8_t>(data_[pos_ + i]) > 1) Fail("a Boolean element is neither 0 nor 1", pos_ + i);
        }
    }
    Node node;
    node.kind = Node::Kind::PrimitiveArray;
    node.primitive = primitive;
    node.id = id;
    node.offset = static_cast<std::uint32_t>(offset);
    // A byte offset into the data, unlike the raws_ index that object arrays and classes keep in
    // this field.
    node.first = static_cast<std::uint32_t>(pos_);
    node.count = static_cast<std::uint32_t>(length);
    node.length = static_cast<std::uint32_t>(length);
    pos_ += bytes;
    return AddNode(node, idOffset);
}

// Collects the entries in a scratch buffer first, since nested records add to raws_ while the
// array is read and would break up its run of slots. Each depth needs its own buffer because the
// outer array is still being filled.
std::uint32_t RecordReader::ReadElements(std::int32_t id, std::int32_t length, bool stringsOnly, std::size_t offset,
                           std::size_t idOffset, int depth) {
    std::vector<Raw>& elements = Scratch(depth);
    std::int64_t filled = 0;
    // Counts elements, not entries. For length 10, two values and a run of 8 nulls end the loop
    // with 3 entries, so count becomes 3 and length 10.
    while (filled < length) {
        const Raw raw = ReadValue(depth, true);
        if (raw.tag == Raw::Tag::NullRun) {
            // Without this check filled could pass length, and the array would hold more elements
            // than it declares.
            if (raw.int32 > length - filled) Fail("a run of nulls overruns its array", raw.offset);
            filled += raw.int32;
        } else {
            // References are let through, as the kind of their target may not be known yet.
            if (stringsOnly && raw.tag != Raw::Tag::Null && raw.tag != Raw::Tag::Ref && raw.tag != Raw::Tag::String) {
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
    // Taken after the loop, when nested records have added their slots, so the entries end up next
    // to each other.
    node.first = static_cast<std::uint32_t>(raws_.size());
    node.count = static_cast<std::uint32_t>(elements.size());
    node.length = static_cast<std::uint32_t>(length);
    raws_.resize(raws_.size() + elements.size());
    // String ids are entered at this point because their final slots are now fixed.
    for (std::size_t i = 0; i < elements.size(); ++i) Place(node.first + i, elements[i]);
    // Empties the buffer for the next array at this depth; the vector keeps its capacity.
    elements.clear();
    return AddNode(node, idOffset);
}

// Reads the general array record and stores it in the same form as the simpler array records. With
// the one shape accepted here, no lower bounds stand between the length and the element type.
std::uint32_t RecordReader::ReadBinaryArray(std::size_t offset, int depth) {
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
        // The class name is read to move past it; elements written as objects bring their own
        // class.
        case BinaryType::SystemClass: LengthPrefixed("an array's element class"); break;
        case BinaryType::Class: {
            LengthPrefixed("an array's element class");
            const std::size_t libraryOffset = pos_;
            // The name is not needed, but the lookup refuses an undeclared library id.
            LibraryName(I32("an array's element library"), libraryOffset);
            break;
        }
        // Elements are arrays themselves. Their primitive type is skipped, since each inner array
        // record states its own.
        case BinaryType::PrimitiveArray: ReadPrimitiveType("an array's element type"); break;
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray: break;
        default: Fail(fmt::format("an array has unknown element type {0}", elementType), typeOffset);
    }
    // Only string arrays restrict their elements; for the other types an entry that does not fit
    // is not noticed here.
    const bool strings = static_cast<BinaryType>(elementType) == BinaryType::String;
    return ReadElements(id, length, strings, offset, idOffset, depth);
}

}  // namespace engine::nrbf::detail
