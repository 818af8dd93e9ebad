#pragma once
// The records of an MS-NRBF stream, written one after another exactly as Mono's BinaryFormatter
// writes them: each library announced right before the first record that names
// it, each class described in full by its first object and referred to by that object's id
// afterwards, lists with their capacity-long backing arrays, hash tables in .NET's bucket order.
// The caller walks its graph (breadth-first, see Encoder.h) and numbers the records it will
// write later with NewId(); this class decides every byte, so all writers of save files share
// one layout. Throws std::invalid_argument for what the format cannot hold.
#include "engine/nrbf/Graph.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::nrbf {

// Where a stream's bytes go as they are written, a slice at a time.
using ByteSink = std::function<void(std::string_view bytes)>;

class StreamWriter {
public:
    // The whole stream in memory: room for `expectedSize` bytes is taken at once (growing
    // later costs a copy of everything so far). Writes the stream header, whose root is the
    // first id NewId() hands out.
    explicit StreamWriter(std::size_t expectedSize);
    // The same, the stream handed to `sink` in slices of about `sliceSize` bytes as it is
    // written, so that no buffer of the stream's size is needed.
    StreamWriter(ByteSink sink, std::size_t sliceSize);

    std::int32_t NewId();
    // Ends the stream: hands the rest to the sink, or, without one, returns the whole stream.
    std::string Finish();

    // --- values inside a record: members and array elements --------------------------------
    void Boolean(bool value) { Byte(value ? 1 : 0); }
    void Int32(std::int32_t value) { Raw(value); }
    void Int64(std::int64_t value) { Raw(value); }
    void Single(float value) { Raw(value); }
    void Double(double value) { Raw(value); }
    // An inline string record under a new id.
    void String(std::string_view text);
    void Null();
    // `count` nulls of an array of references in their shortest form; none for 0.
    void Nulls(std::size_t count);
    // A reference to a record written later at top level under `id`.
    void Reference(std::int32_t id);
    // An enum boxed inline under a new negative id, as .NET numbers boxed values.
    void BoxedEnum(const Type& type, std::int32_t value);
    // The start of a primitive where an object is expected (a hash-table key, an element of an
    // object array); the value follows through Boolean(), Int32(), ...
    void BoxedPrimitive(PrimitiveType type);

    // --- top-level records -------------------------------------------------------------------
    // An object of `info`; its members follow in declaration order.
    void Object(const ClassInfo& info, std::int32_t id);
    // A List<element> of `count` items. Returns the id of its backing array, which the caller
    // writes later with BeginListItems, the items, EndListItems.
    std::int32_t List(const Type& element, std::int32_t id, std::size_t count);
    // The items of a list's backing array follow as values; EndListItems fills its spare
    // slots, joining `trailingNulls` held back by the caller into the same run of nulls.
    void BeginListItems(const Type& element, std::int32_t id, std::size_t count);
    void EndListItems(const Type& element, std::size_t count, std::size_t trailingNulls = 0);

    // A hash table holding `keys` as inserted one by one: the ids of its key and value
    // arrays, which the caller writes later, and the order in which both list the entries.
    struct HashtableArrays {
        std::int32_t keysId = 0;
        std::int32_t valuesId = 0;
        std::vector<std::size_t> order;  // indices into the keys
    };
    HashtableArrays Hashtable(std::int32_t id, std::span<const std::int32_t> keys);
    void HashtableKeys(std::int32_t id, std::span<const std::int32_t> keys, std::span<const std::size_t> order);
    // The values array; its `count` values follow in the order Hashtable() gave.
    void BeginHashtableValues(std::int32_t id, std::size_t count);

private:
    struct TypeInfo;

    // Room for up to `bytes` more bytes at the cursor; Commit(end) moves the cursor past what
    // was written there. One Reserve per record keeps the hot paths to a few stores.
    char* Reserve(std::size_t bytes) {
        if (bytes > static_cast<std::size_t>(end_ - at_)) Grow(bytes);
        return at_;
    }
    void Commit(char* end) { at_ = end; }
    char* Space(std::size_t bytes) {
        char* at = Reserve(bytes);
        Commit(at + bytes);
        return at;
    }
    // Makes room: hands the slice to the sink, or grows the buffer.
    void Grow(std::size_t bytes);
    void Header();
    void Byte(std::uint8_t value) { *Space(1) = static_cast<char>(value); }
    template <class T>
    void Raw(T value) {
        std::memcpy(Space(sizeof(T)), &value, sizeof(T));
    }
    template <class T>
    static char* Put(char* at, T value) {
        std::memcpy(at, &value, sizeof(T));
        return at + sizeof(T);
    }
    // The room a length-prefixed string takes at most; throws for one the format cannot hold.
    static std::size_t LengthPrefixedRoom(std::string_view text);
    // The length in 7-bit groups, low group first, then the UTF-8 bytes.
    static char* PutLengthPrefixed(char* at, std::string_view text);

    // Record codes of the hot paths (the rest are in the source).
    static constexpr std::uint8_t kClassWithId = 1;
    static constexpr std::uint8_t kBinaryObjectString = 6;
    static constexpr std::uint8_t kMemberReference = 9;
    static constexpr std::uint8_t kObjectNull = 10;

    void RecordAndId(std::uint8_t record, std::int32_t id) { Commit(Put(Put(Reserve(5), record), id)); }
    void ClassWithId(std::int32_t id, std::int32_t metadata) {
        Commit(Put(Put(Put(Reserve(9), kClassWithId), id), metadata));
    }
    void LengthPrefixed(std::string_view text) { Commit(PutLengthPrefixed(Reserve(LengthPrefixedRoom(text)), text)); }

    std::int32_t EnsureLibrary(const std::string& library);
    void EnsureLibrariesOf(const Type& type);
    std::int32_t LibraryId(const std::string& library) const;
    TypeInfo MemberTypeInfo(const Type& type) const;
    TypeInfo ItemsTypeInfo(const Type& element) const;
    TypeInfo NamedTypeInfo(std::string name, const std::string& library) const;
    void TypeInfos(std::span<const TypeInfo> infos);
    void AdditionalInfo(const TypeInfo& info);
    // A class's name and, unless it is a system class (library id 0), its library's id.
    void ClassName(std::string_view name, std::int32_t libraryId);
    // The id of the record describing `info` (0 for none yet), remembered as the last class.
    std::int32_t ClassMetadata(const ClassInfo& info);
    void ClassDescription(const ClassInfo& info, std::int32_t id);
    // As ClassMetadata and ClassDescription, for boxed enums.
    std::int32_t EnumMetadata(const Type& type);
    void EnumDescription(const Type& type, std::int32_t id);
    void ListDescription(const Type& element, const std::string& name, std::int32_t id);

    ByteSink sink_;
    std::string out_;      // the stream, or with a sink the slice not yet handed to it
    char* at_ = nullptr;   // the cursor in out_
    char* end_ = nullptr;  // the end of out_
    std::int32_t nextId_ = 1;
    std::unordered_map<std::string, std::int32_t> libraries_;
    // The id of the first record of each class, under which later ones refer to its
    // description: by name (the format's identity), and by each pointer a caller passed for
    // it, which spares building and hashing the name for every record.
    std::unordered_map<std::string, std::int32_t> named_;  // lists, hash tables, enums
    std::unordered_map<const Type*, std::int32_t> lists_;  // by element type
    std::unordered_map<const Type*, std::int32_t> enums_;
    const Type* lastEnum_ = nullptr;  // the type of the previous boxed enum, like lastClass_
    std::int32_t lastEnumId_ = 0;
    std::unordered_map<std::string, std::pair<const ClassInfo*, std::int32_t>> classByName_;
    std::unordered_map<const ClassInfo*, std::int32_t> classes_;
    const ClassInfo* lastClass_ = nullptr;  // the class of the previous object, the common case
    std::int32_t lastClassId_ = 0;
};

// The hot paths, inline: a save file is mostly strings, primitives and objects of one class.

inline std::int32_t StreamWriter::NewId() {
    if (nextId_ == INT32_MAX) throw std::invalid_argument("the graph has more objects than the format can number");
    return nextId_++;
}

inline std::size_t StreamWriter::LengthPrefixedRoom(std::string_view text) {
    if (text.size() > INT32_MAX) throw std::invalid_argument("a string is longer than 2 GiB");
    return 5 + text.size();
}

inline char* StreamWriter::PutLengthPrefixed(char* at, std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
        *at++ = static_cast<char>(length | 0x80);
        length >>= 7;
    }
    *at++ = static_cast<char>(length);
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

inline void StreamWriter::String(std::string_view text) {
    const std::int32_t id = NewId();
    Commit(PutLengthPrefixed(Put(Put(Reserve(5 + LengthPrefixedRoom(text)), kBinaryObjectString), id), text));
}

inline void StreamWriter::Null() { Byte(kObjectNull); }

inline void StreamWriter::Reference(std::int32_t id) { RecordAndId(kMemberReference, id); }

inline void StreamWriter::BoxedEnum(const Type& type, std::int32_t value) {
    const std::int32_t id = -NewId();
    const std::int32_t metadata = &type == lastEnum_ ? lastEnumId_ : EnumMetadata(type);
    if (metadata == 0) {
        EnumDescription(type, id);
        Int32(value);
    } else {
        Commit(Put(Put(Put(Put(Reserve(13), kClassWithId), id), metadata), value));
    }
}

inline void StreamWriter::Object(const ClassInfo& info, std::int32_t id) {
    const std::int32_t metadata = &info == lastClass_ ? lastClassId_ : ClassMetadata(info);
    if (metadata == 0) {
        ClassDescription(info, id);
    } else {
        ClassWithId(id, metadata);
    }
}

}  // namespace engine::nrbf
