#pragma once
// The records of an MS-NRBF stream, written one after another into a buffer exactly as Mono's
// BinaryFormatter writes them: each library announced right before the first record that names
// it, each class described in full by its first object and referred to by that object's id
// afterwards, lists with their capacity-long backing arrays, hash tables in .NET's bucket order.
// The caller walks its graph (breadth-first, see Encoder.h) and numbers the records it will
// write later with NewId(); this class decides every byte, so all writers of save files share
// one layout. Throws std::invalid_argument for what the format cannot hold.
#include "engine/nrbf/Graph.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::nrbf {

class StreamWriter {
public:
    // Takes room for `expectedSize` bytes at once (growing later costs a copy of everything so
    // far) and writes the stream header, whose root is the first id NewId() hands out.
    explicit StreamWriter(std::size_t expectedSize);

    std::int32_t NewId();
    // Ends the stream and hands over its bytes.
    std::string Finish();

    // --- values inside a record: members and array elements --------------------------------
    void Boolean(bool value) { *Space(1) = value ? 1 : 0; }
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

    char* Space(std::size_t bytes) {
        if (bytes > capacity_ - size_) Grow(bytes);
        char* at = out_.data() + size_;
        size_ += bytes;
        return at;
    }
    void Grow(std::size_t bytes);
    template <class T>
    void Raw(T value) {
        std::memcpy(Space(sizeof(T)), &value, sizeof(T));
    }
    // Record codes of the hot paths (the rest are in the source).
    static constexpr std::uint8_t kClassWithId = 1;
    static constexpr std::uint8_t kBinaryObjectString = 6;
    static constexpr std::uint8_t kMemberReference = 9;
    static constexpr std::uint8_t kObjectNull = 10;

    void RecordAndId(std::uint8_t record, std::int32_t id);
    void LengthPrefixed(std::string_view text);

    std::int32_t EnsureLibrary(const std::string& library);
    void EnsureLibrariesOf(const Type& type);
    std::int32_t LibraryId(const std::string& library) const;
    TypeInfo MemberTypeInfo(const Type& type) const;
    TypeInfo ItemsTypeInfo(const Type& element) const;
    void TypeInfos(std::span<const TypeInfo> infos);
    void AdditionalInfo(const TypeInfo& info);
    // The id of the record describing `info` (0 for none yet), remembered as the last class.
    std::int32_t ClassMetadata(const ClassInfo& info);
    void ClassDescription(const ClassInfo& info, std::int32_t id);
    void ListDescription(const Type& element, const std::string& name, std::int32_t id);

    std::string out_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::int32_t nextId_ = 1;
    std::unordered_map<std::string, std::int32_t> libraries_;
    // The id of the first record of each class, under which later ones refer to its
    // description: by name (the format's identity), and by the pointer last seen for that
    // name, which spares building and hashing the name for every record.
    std::unordered_map<std::string, std::int32_t> named_;  // lists, hash tables, enums
    std::unordered_map<const Type*, std::int32_t> lists_;  // by element type
    std::unordered_map<const Type*, std::int32_t> enums_;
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

inline void StreamWriter::RecordAndId(std::uint8_t record, std::int32_t id) {
    char* at = Space(5);
    at[0] = static_cast<char>(record);
    std::memcpy(at + 1, &id, sizeof id);
}

// The length in 7-bit groups, low group first, then the UTF-8 bytes.
inline void StreamWriter::LengthPrefixed(std::string_view text) {
    if (text.size() > INT32_MAX) throw std::invalid_argument("a string is longer than 2 GiB");
    char* at = Space(5 + text.size());
    char* const start = at;
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
        *at++ = static_cast<char>(length | 0x80);
        length >>= 7;
    }
    *at++ = static_cast<char>(length);
    std::memcpy(at, text.data(), text.size());
    at += text.size();
    size_ -= 5 + text.size() - static_cast<std::size_t>(at - start);
}

inline void StreamWriter::String(std::string_view text) {
    RecordAndId(kBinaryObjectString, NewId());
    LengthPrefixed(text);
}

inline void StreamWriter::Null() { *Space(1) = static_cast<char>(kObjectNull); }

inline void StreamWriter::Reference(std::int32_t id) { RecordAndId(kMemberReference, id); }

inline void StreamWriter::Object(const ClassInfo& info, std::int32_t id) {
    const std::int32_t metadata = &info == lastClass_ ? lastClassId_ : ClassMetadata(info);
    if (metadata == 0) {
        ClassDescription(info, id);
    } else {
        RecordAndId(kClassWithId, id);
        Int32(metadata);
    }
}

}  // namespace engine::nrbf
