/*
 * Encodes MS-NRBF records into one buffer, which is returned whole by Finish() or handed to a sink
 * slice by slice. The first class, enum, list or hash table of a type carries its full
 * description, and that object's id then serves as metadata id for later ones. Classes, enums and
 * lists are looked up by the address of their description and then by name, so separate
 * descriptions of one type share a record. A library record cannot stand inside another record, so
 * libraries are announced before the record that names them begins. The constructor writes the
 * header; nothing may be written after Finish().
 */
#include "engine/nrbf/StreamWriter.h"

#include "HashtableLayout.h"
#include "TypeMatch.h"
#include "Wire.h"

#include <bit>

namespace engine::nrbf {
namespace {

static_assert(std::endian::native == std::endian::little, "the format is little-endian");

using wire::BinaryType;
using wire::Record;

constexpr std::uint8_t Code(Record record) { return static_cast<std::uint8_t>(record); }

[[noreturn]] void Invalid(const std::string& what) { throw std::invalid_argument(what); }

using wire::ListCapacity;

// Unused tail of a list's backing array: 5 elements have capacity 8 and leave 3 slots, 4 elements
// leave none. Counts above INT32_MAX must be rejected earlier, as List() does, because the
// capacity is capped there and the subtraction would wrap.
std::size_t SpareSlots(std::size_t count) { return static_cast<std::size_t>(ListCapacity(count)) - count; }

// Relies on AssemblyQualifiedName() being empty for nested lists, hash tables, unsupported
// primitives and nameless classes. Returns its argument so that the check can wrap a use of the
// type.
const Type& CheckListElement(const Type& element) {
    if (wire::AssemblyQualifiedName(element).empty()) {
        Invalid("a list's elements must be a supported primitive, String, an enum or a class, not " +
                DescribeType(element));
    }
    return element;
}

// The separator keeps the two parts apart: without it, "ab" with "c" and "a" with "bc" would give
// the same key.
std::string ClassKey(const std::string& name, const std::string& library) { return name + '\x1f' + library; }

// Whether `info` may share the description first written for `first` (same name and library).
void CheckSameClass(const ClassInfo& first, const ClassInfo& info) {
    // Members are compared in order, because later objects write only their values and a reader
    // assigns them by the first description's order. A member without a type counts as a
    // difference.
    bool same = first.members.size() == info.members.size();
    for (std::size_t i = 0; same && i < info.members.size(); ++i) {
        same = first.members[i].name == info.members[i].name && first.members[i].type && info.members[i].type &&
               SameType(*first.members[i].type, *info.members[i].type);
    }
    if (!same) Invalid("two different classes are both named " + info.name);
}

}  // namespace

// A member's or an array's type as the stream declares it.
struct StreamWriter::TypeInfo {
    BinaryType binaryType = BinaryType::String;
    // Read only for Primitive and PrimitiveArray; other kinds leave the default unused.
    PrimitiveType primitive = PrimitiveType::Int32;
    std::string name;
    // 0 stands for no library; ClassName() then writes the name alone.
    std::int32_t libraryId = 0;
};

StreamWriter::StreamWriter(std::size_t expectedSize) {
    // These constants are declared apart from the Record enum; a mismatch stops the build instead
    // of producing wrong record codes.
    static_assert(kClassWithId == Code(Record::ClassWithId) && kBinaryObjectString == Code(Record::BinaryObjectString) &&
                  kMemberReference == Code(Record::MemberReference) && kObjectNull == Code(Record::ObjectNull));
    // The minimum leaves room for the 17-byte header and gives Grow() a size worth doubling.
    out_.resize(std::max<std::size_t>(expectedSize, 64));
    at_ = out_.data();
    end_ = at_ + out_.size();
    Header();
}

// The header is written to the buffer before the sink is installed, so it leaves with the first
// slice.
StreamWriter::StreamWriter(ByteSink sink, std::size_t sliceSize) : StreamWriter(sliceSize) { sink_ = std::move(sink); }

// Root id 1 tells a reader which object is the top of the graph, so the root has to be written
// under that id.
void StreamWriter::Header() {
    Byte(Code(Record::SerializedStreamHeader));
    Int32(1);   // root id
    Int32(-1);  // header id
    Int32(1);   // major version
    Int32(0);   // minor version
}

// Without a sink the result is the complete stream. With one, the remaining bytes go to the sink
// and the returned string is empty.
std::string StreamWriter::Finish() {
    Byte(Code(Record::MessageEnd));
    // The used length comes from the cursor, so this must happen before the pointers are cleared.
    out_.resize(static_cast<std::size_t>(at_ - out_.data()));
    at_ = end_ = nullptr;
    if (!sink_) return std::move(out_);
    sink_(out_);
    return {};
}

// Makes room for at least `bytes` more. With a sink, the used part is handed over and the same
// buffer is refilled from its start, so the sink must not keep the view after it returns; the
// buffer grows only when a single request exceeds it.
void StreamWriter::Grow(std::size_t bytes) {
    auto used = static_cast<std::size_t>(at_ - out_.data());
    if (sink_) {
        sink_(std::string_view(out_.data(), used));
        used = 0;
        if (bytes > out_.size()) out_.resize(bytes);
    } else {
        // Geometric, so that a short estimate costs few copies; Finish() cuts it to size.
        out_.resize(std::max(out_.size() * 2, used + bytes));
    }
    // resize() may move the storage, so both pointers are derived anew; pointers into the buffer
    // obtained earlier are no longer valid.
    at_ = out_.data() + used;
    end_ = out_.data() + out_.size();
}

// Picks the shortest record for a run of nulls: one byte for a single null, two bytes for 2 to
// 255, whose count fits a byte, and five bytes from 256 on.
void StreamWriter::Nulls(std::size_t count) {
    if (count == 0) return;
    if (count == 1) {
        Null();
    } else if (count < 256) {
        Byte(Code(Record::ObjectNullMultiple256));
        Byte(static_cast<std::uint8_t>(count));
    } else {
        if (count > INT32_MAX) Invalid("an array has more than 2^31 elements");
        Byte(Code(Record::ObjectNullMultiple));
        Int32(static_cast<std::int32_t>(count));
    }
}

// Only the prefix of a primitive in an object slot; the raw value must follow directly, as in
// HashtableKeys().
void StreamWriter::BoxedPrimitive(PrimitiveType type) {
    Byte(Code(Record::MemberPrimitiveTyped));
    Byte(static_cast<std::uint8_t>(type));
}

// --- libraries and type descriptions -------------------------------------------------------

// Libraries are announced at top level, right before the first record that names them.
std::int32_t StreamWriter::EnsureLibrary(const std::string& library) {
    auto found = libraries_.find(library);
    if (found != libraries_.end()) return found->second;
    // Libraries draw from the same counter as objects, so the two kinds of id do not collide.
    const std::int32_t id = NewId();
    RecordAndId(Code(Record::BinaryLibrary), id);
    LengthPrefixed(library);
    libraries_.emplace(library, id);
    return id;
}

// Descends through list element types, so a member declared as a list of a library's class
// announces that library too. Call it before opening a record, since it may write one of its own.
void StreamWriter::EnsureLibrariesOf(const Type& type) {
    if ((type.kind == Type::Kind::Enum || type.kind == Type::Kind::Class) && !type.library.empty()) {
        EnsureLibrary(type.library);
    }
    if (type.kind == Type::Kind::List && type.element) EnsureLibrariesOf(*type.element);
}

// Only looks up and never announces, because it is used while a record is being prepared or is
// already half written. A library that was forgotten earlier therefore throws here.
std::int32_t StreamWriter::LibraryId(const std::string& library) const {
    auto found = libraries_.find(library);
    if (found == libraries_.end()) Invalid("library " + library + " is used before any record announces it");
    return found->second;
}

StreamWriter::TypeInfo StreamWriter::MemberTypeInfo(const Type& type) const {
    TypeInfo info;
    switch (type.kind) {
        case Type::Kind::Primitive:
            // Size 0 marks the primitives that values cannot hold.
            if (wire::PrimitiveSize(type.primitive) == 0) Invalid("unsupported primitive type " + DescribeType(type));
            info.binaryType = BinaryType::Primitive;
            info.primitive = type.primitive;
            break;
        case Type::Kind::String: info.binaryType = BinaryType::String; break;
        case Type::Kind::Enum:
        case Type::Kind::Class: info = NamedTypeInfo(type.name, type.library); break;
        case Type::Kind::List:
            if (!type.element) Invalid("a list member without element type");
            info.binaryType = BinaryType::SystemClass;
            // A list is a system class even when its element comes from a library; that library
            // appears only as text within the generic name.
            info.name = wire::ListClassName(CheckListElement(*type.element));
            break;
        case Type::Kind::Hashtable:
            info.binaryType = BinaryType::SystemClass;
            info.name = wire::kHashtableName;
            break;
    }
    return info;
}

// The declared type of a list's backing array.
StreamWriter::TypeInfo StreamWriter::ItemsTypeInfo(const Type& element) const {
    TypeInfo info;
    switch (element.kind) {
        case Type::Kind::Primitive:
            info.binaryType = BinaryType::PrimitiveArray;
            info.primitive = element.primitive;
            break;
        case Type::Kind::String: info.binaryType = BinaryType::StringArray; break;
        // Classes and enums remain here, since List() has already rejected nested lists and hash
        // tables. An element named Item is declared as Item[] in Item's own library.
        default: info = NamedTypeInfo(element.name + "[]", element.library); break;
    }
    return info;
}

// A class or enum: a system one by its name, one of a library by its name and the library.
StreamWriter::TypeInfo StreamWriter::NamedTypeInfo(std::string name, const std::string& library) const {
    TypeInfo info;
    info.name = std::move(name);
    if (library.empty()) {
        info.binaryType = BinaryType::SystemClass;
    } else {
        info.binaryType = BinaryType::Class;
        info.libraryId = LibraryId(library);
    }
    return info;
}

// Two passes, because the format puts all type bytes before the details. A list of Int32 gives
// PrimitiveArray, Primitive, Primitive, followed by three primitive codes.
void StreamWriter::TypeInfos(std::span<const TypeInfo> infos) {
    for (const TypeInfo& info : infos) Byte(static_cast<std::uint8_t>(info.binaryType));
    for (const TypeInfo& info : infos) AdditionalInfo(info);
}

void StreamWriter::AdditionalInfo(const TypeInfo& info) {
    switch (info.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: Byte(static_cast<std::uint8_t>(info.primitive)); break;
        case BinaryType::SystemClass:
        case BinaryType::Class: ClassName(info.name, info.libraryId); break;
        // Strings, objects and their arrays are fully described by the type byte.
        default: break;
    }
}

void StreamWriter::ClassName(std::string_view name, std::int32_t libraryId) {
    LengthPrefixed(name);
    if (libraryId != 0) Int32(libraryId);
}

// --- records -------------------------------------------------------------------------------

std::int32_t StreamWriter::ClassMetadata(const ClassInfo& info) {
    // 0 means that the class is still undescribed and ClassDescription() must write it; any other
    // result is the id of the object that carries the description.
    std::int32_t metadata = 0;
    // Keyed by address, so a ClassInfo must stay alive and unchanged as long as the writer is in
    // use.
    if (auto cached = classes_.find(&info); cached != classes_.end()) {
        metadata = cached->second;
    } else if (auto named = classByName_.find(ClassKey(info.name, info.library)); named != classByName_.end()) {
        // Another ClassInfo of this name may share the description only if its members match; then
        // its address is cached too and the comparison is not repeated.
        CheckSameClass(*named->second.first, info);
        metadata = named->second.second;
        classes_.emplace(&info, metadata);
    }
    if (metadata != 0) {
        lastClass_ = &info;
        lastClassId_ = metadata;
    }
    return metadata;
}

// Writes the record up to the member values, which must follow in the order of info.members. The
// object's own id becomes the metadata id for later objects of the class.
void StreamWriter::ClassDescription(const ClassInfo& info, std::int32_t id) {
    if (!info.library.empty()) EnsureLibrary(info.library);
    std::vector<TypeInfo> types;
    types.reserve(info.members.size());
    for (const MemberInfo& member : info.members) {
        if (!member.type) Invalid(info.name + "." + member.name + " has no type");
        // All libraries are announced in this first loop, because MemberTypeInfo() looks up their
        // ids and the class record must not be interrupted.
        EnsureLibrariesOf(*member.type);
    }
    // Resolved before the record starts, so an unsupported member type throws before any of the
    // record's bytes are written.
    for (const MemberInfo& member : info.members) types.push_back(MemberTypeInfo(*member.type));

    RecordAndId(Code(info.library.empty() ? Record::SystemClassWithMembersAndTypes : Record::ClassWithMembersAndTypes),
                id);
    LengthPrefixed(info.name);
    Int32(static_cast<std::int32_t>(info.members.size()));
    for (const MemberInfo& member : info.members) LengthPrefixed(member.name);
    TypeInfos(types);
    // The format places the class's own library id last, after the member types.
    if (!info.library.empty()) Int32(LibraryId(info.library));
    classes_.emplace(&info, id);
    // Keeps the pointer for CheckSameClass(), which reads the first ClassInfo again when another
    // one of the same name turns up.
    classByName_.emplace(ClassKey(info.name, info.library), std::make_pair(&info, id));
    lastClass_ = &info;
    lastClassId_ = id;
}

// Works as ClassMetadata() does, with 0 for an enum not yet described. No comparison is needed on
// a name match, since EnumDescription() gives every enum the same single Int32 member.
std::int32_t StreamWriter::EnumMetadata(const Type& type) {
    std::int32_t metadata = 0;
    if (auto cached = enums_.find(&type); cached != enums_.end()) {
        metadata = cached->second;
    } else if (auto named = named_.find(ClassKey(type.name, type.library)); named != named_.end()) {
        metadata = named->second;
        enums_.emplace(&type, metadata);
    }
    if (metadata != 0) {
        lastEnum_ = &type;
        lastEnumId_ = metadata;
    }
    return metadata;
}

// The enum's one member, value__, after its name; the value follows.
void StreamWriter::EnumDescription(const Type& type, std::int32_t id) {
    // The library must already be announced, as ClassDescription() does for its members and
    // BeginListItems() for its elements; LibraryId() throws otherwise.
    RecordAndId(Code(type.library.empty() ? Record::SystemClassWithMembersAndTypes : Record::ClassWithMembersAndTypes),
                id);
    LengthPrefixed(type.name);
    Int32(1);
    LengthPrefixed(wire::kEnumValueMember);
    Byte(static_cast<std::uint8_t>(BinaryType::Primitive));
    Byte(static_cast<std::uint8_t>(PrimitiveType::Int32));
    if (!type.library.empty()) Int32(LibraryId(type.library));
    named_.emplace(ClassKey(type.name, type.library), id);
    enums_.emplace(&type, id);
    lastEnum_ = &type;
    lastEnumId_ = id;
}

// Writes the list object, whose first field only refers to the backing array. The caller must
// write that array under the returned id with BeginListItems(), the elements and EndListItems().
std::int32_t StreamWriter::List(const Type& element, std::int32_t id, std::size_t count) {
    if (count > INT32_MAX) Invalid("a list has more than 2^31 elements");
    std::int32_t metadata = 0;
    if (auto cached = lists_.find(&element); cached != lists_.end()) {
        metadata = cached->second;
    } else {
        const std::string name = wire::ListClassName(CheckListElement(element));
        if (auto named = named_.find(name); named != named_.end()) {
            metadata = named->second;
        } else {
            ListDescription(element, name, id);
            named_.emplace(name, id);
        }
        // If the first list of this element has id 5, 5 is stored; a later one with id 9 finds it
        // and is written as ClassWithId(9, 5).
        lists_.emplace(&element, metadata == 0 ? id : metadata);
    }
    // A metadata id of 0 means that ListDescription() has just opened the record under `id`, so
    // only the field values are left to write.
    if (metadata != 0) ClassWithId(id, metadata);
    const std::int32_t itemsId = NewId();
    // Every element counts as one addition, so the modification count (_version) equals the size.
    const auto size = static_cast<std::int32_t>(count);
    // 13 bytes: one for the record code and four each for the array id, the size and the version.
    Commit(Put(Put(Put(Put(Reserve(13), kMemberReference), itemsId), size), size));
    return itemsId;
}

void StreamWriter::ListDescription(const Type& element, const std::string& name, std::int32_t id) {
    // Must precede both ItemsTypeInfo(), which looks up the library id, and the list's own record.
    EnsureLibrariesOf(element);
    TypeInfo int32;
    int32.binaryType = BinaryType::Primitive;
    int32.primitive = PrimitiveType::Int32;
    // Same order as the names below and as the values List() writes: _items, _size, _version.
    const TypeInfo types[] = {ItemsTypeInfo(element), int32, int32};
    RecordAndId(Code(Record::SystemClassWithMembersAndTypes), id);
    LengthPrefixed(name);
    Int32(3);
    LengthPrefixed("_items");
    LengthPrefixed("_size");
    LengthPrefixed("_version");
    TypeInfos(types);
}

void StreamWriter::BeginListItems(const Type& element, std::int32_t id, std::size_t count) {
    // The array is declared with its capacity, not the count: for 5 elements it announces 8 slots,
    // and EndListItems() has to fill the other 3.
    const std::int32_t capacity = ListCapacity(count);
    switch (element.kind) {
        case Type::Kind::Primitive:
            RecordAndId(Code(Record::ArraySinglePrimitive), id);
            Int32(capacity);
            Byte(static_cast<std::uint8_t>(element.primitive));
            return;
        case Type::Kind::String:
            RecordAndId(Code(Record::ArraySingleString), id);
            Int32(capacity);
            return;
        default: break;
    }
    // As NamedTypeInfo, without copying the name for every list.
    const std::int32_t library = element.library.empty() ? 0 : EnsureLibrary(element.library);
    RecordAndId(Code(Record::BinaryArray), id);
    Byte(static_cast<std::uint8_t>(wire::BinaryArrayType::Single));
    Int32(1);  // rank
    Int32(capacity);
    Byte(static_cast<std::uint8_t>(library == 0 ? BinaryType::SystemClass : BinaryType::Class));
    // The array record names the element type itself, without the "[]" that the _items field's
    // declaration carries.
    ClassName(element.name, library);
}

// Fills the array up to its declared capacity; a wrong number of slots would make a reader take
// the following records for elements.
void StreamWriter::EndListItems(const Type& element, std::size_t count, std::size_t trailingNulls) {
    const std::size_t spare = SpareSlots(count);
    switch (element.kind) {
        case Type::Kind::Primitive: {
            // Primitive arrays hold raw values without records: 5 Int64 elements leave 3 slots,
            // hence 24 zero bytes.
            const std::size_t zeros = spare * wire::PrimitiveSize(element.primitive);
            std::memset(Space(zeros), 0, zeros);
            return;
        }
        case Type::Kind::Enum:
            // Value-type slots cannot be null: spare ones hold the enum's zero.
            for (std::size_t i = 0; i < spare; ++i) BoxedEnum(element, 0);
            return;
        // Nulls that end the list are left to this call so that they merge with the spare slots: 5
        // elements ending in 2 nulls give one run of 5. The caller must not have written those 2
        // itself.
        default: Nulls(trailingNulls + spare); return;
    }
}

// Writes the table object and returns the ids of its two arrays, which the caller writes
// afterwards. Both must follow the returned order, since a key and its value are paired by
// position.
StreamWriter::HashtableArrays StreamWriter::Hashtable(std::int32_t id, std::span<const std::int32_t> keys) {
    HashtableLayout layout = LayOutHashtable(keys);
    const std::string name(wire::kHashtableName);
    if (auto named = named_.find(name); named != named_.end()) {
        ClassWithId(id, named->second);
    } else {
        RecordAndId(Code(Record::SystemClassWithMembersAndTypes), id);
        LengthPrefixed(name);
        Int32(7);
        // Names, types and the values written below must keep the same order, as a reader matches
        // them by position.
        for (const char* member : {"LoadFactor", "Version", "Comparer", "HashCodeProvider", "HashSize", "Keys", "Values"}) {
            LengthPrefixed(member);
        }
        const TypeInfo single{BinaryType::Primitive, PrimitiveType::Single, {}, 0};
        const TypeInfo int32{BinaryType::Primitive, PrimitiveType::Int32, {}, 0};
        const TypeInfo comparer{BinaryType::SystemClass, {}, "System.Collections.IComparer", 0};
        const TypeInfo provider{BinaryType::SystemClass, {}, "System.Collections.IHashCodeProvider", 0};
        const TypeInfo objects{BinaryType::ObjectArray, {}, {}, 0};
        const TypeInfo types[] = {single, int32, comparer, provider, int32, objects, objects};
        TypeInfos(types);
        named_.emplace(name, id);
    }
    Single(0.72f);
    Int32(layout.version);
    Null();  // Comparer
    Null();  // HashCodeProvider
    Int32(layout.hashSize);
    HashtableArrays arrays;
    arrays.keysId = NewId();
    Reference(arrays.keysId);
    arrays.valuesId = NewId();
    Reference(arrays.valuesId);
    arrays.order = std::move(layout.order);
    return arrays;
}

// Writes the keys rearranged: keys 7 and 3 with order 1, 0 come out as 3, 7. Each index in `order`
// must be valid for `keys`.
void StreamWriter::HashtableKeys(std::int32_t id, std::span<const std::int32_t> keys, std::span<const std::size_t> order) {
    // Keys and values use the same kind of object array, so the head is shared.
    BeginHashtableValues(id, order.size());
    for (std::size_t index : order) {
        // Slots of an object array carry no declared type, so each key brings its own.
        BoxedPrimitive(PrimitiveType::Int32);
        Int32(keys[index]);
    }
}

// Writes only the array head; exactly `count` values must follow.
void StreamWriter::BeginHashtableValues(std::int32_t id, std::size_t count) {
    RecordAndId(Code(Record::ArraySingleObject), id);
    Int32(static_cast<std::int32_t>(count));
}

}  // namespace engine::nrbf
