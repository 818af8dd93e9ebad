#include "engine/nrbf/Encoder.h"

#include "HashtableLayout.h"
#include "TypeMatch.h"
#include "Wire.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <unordered_map>

namespace engine::nrbf {
namespace {

static_assert(std::endian::native == std::endian::little, "the format is little-endian");

using wire::BinaryType;
using wire::Record;

[[noreturn]] void Invalid(const std::string& what) { throw std::invalid_argument(what); }

// A member's or an array's type as the stream declares it.
struct TypeInfo {
    BinaryType binaryType = BinaryType::String;
    PrimitiveType primitive = PrimitiveType::Int32;
    std::string name;
    std::int32_t libraryId = 0;
};

// .NET's List<T> grows from 0 to 4 and then doubles, so n additions leave this capacity.
std::int32_t ListCapacity(std::size_t count) {
    if (count == 0) return 0;
    std::int64_t capacity = 4;
    while (capacity < static_cast<std::int64_t>(count)) capacity *= 2;
    return static_cast<std::int32_t>(std::min<std::int64_t>(capacity, INT32_MAX));
}

bool IsEmptyPointer(const Value& value) {
    if (const auto* object = std::get_if<std::unique_ptr<Object>>(&value)) return !*object || !(*object)->classInfo;
    if (const auto* list = std::get_if<std::unique_ptr<List>>(&value)) return !*list;
    if (const auto* table = std::get_if<std::unique_ptr<Hashtable>>(&value)) return !*table;
    return false;
}

// About the size of the stream for `root` (class descriptions and libraries aside, which a
// margin covers); the writer grows its buffer if it falls short. Also the one walk that
// meets every value first, so it turns away empty pointers before anything dereferences them.
std::size_t EstimateSize(const Value& root) {
    std::size_t size = 4096;
    std::vector<const Value*> pending;
    // Leaves are counted at once; only objects, lists and hash tables wait their turn.
    const auto add = [&](const Value& value) {
        if (const std::optional<std::string_view> text = TextOf(value)) {
            size += 10 + text->size();
        } else if (std::holds_alternative<EnumValue>(value)) {
            size += 13;
        } else if (std::holds_alternative<std::unique_ptr<Object>>(value) ||
                   std::holds_alternative<std::unique_ptr<List>>(value) ||
                   std::holds_alternative<std::unique_ptr<Hashtable>>(value)) {
            if (IsEmptyPointer(value)) Invalid("an empty object, list or hash table pointer (null is std::monostate)");
            size += 5;
            pending.push_back(&value);
        } else {
            size += 8;
        }
    };
    add(root);
    while (!pending.empty()) {
        const Value& value = *pending.back();
        pending.pop_back();
        if (const auto* object = std::get_if<std::unique_ptr<Object>>(&value)) {
            size += 9;
            for (const Value& member : (*object)->members) add(member);
        } else if (const auto* list = std::get_if<std::unique_ptr<List>>(&value)) {
            const std::size_t spare = static_cast<std::size_t>(ListCapacity((*list)->items.size())) - (*list)->items.size();
            const bool boxedSpares = (*list)->element && (*list)->element->kind == Type::Kind::Enum;
            size += 64 + (boxedSpares ? 13 * spare : 8 * spare);
            for (const Value& item : (*list)->items) add(item);
        } else {
            const auto& table = std::get<std::unique_ptr<Hashtable>>(value);
            size += 64 + 6 * table->entries.size();
            for (const auto& entry : table->entries) add(entry.second);
        }
    }
    return size + size / 64;
}

class Encoder {
public:
    std::string Run(const Value& root) {
        // Sized once up front: growing a buffer of many megabytes step by step costs more
        // than walking the graph twice.
        out_.resize(EstimateSize(root));
        WriteU8(Record::SerializedStreamHeader);
        WriteI32(1);   // root id
        WriteI32(-1);  // header id
        WriteI32(1);   // major version
        WriteI32(0);   // minor version
        if (const std::optional<std::string_view> text = TextOf(root)) {
            WriteString(*text);
        } else if (IsReferenceType(root)) {
            Enqueue(root);
        } else {
            Invalid("the root must be an object, a list, a hash table or a string, not " + DescribeValue(root));
        }
        while (!pending_.empty()) {
            const Pending next = pending_.front();
            pending_.pop_front();
            WritePending(next);
        }
        WriteU8(Record::MessageEnd);
        out_.resize(size_);
        return std::move(out_);
    }

private:
    enum class PendingKind : std::uint8_t { Object, List, ListItems, Hashtable, HashKeys, HashValues };

    struct Pending {
        PendingKind kind;
        const void* node;
        std::int32_t id;
        std::size_t layout = 0;  // HashKeys, HashValues: index into layouts_
    };

    // --- bytes -------------------------------------------------------------------------

    // Room for `bytes` more bytes at the end of the output; the buffer grows geometrically
    // and is cut to size at the end.
    char* Space(std::size_t bytes) {
        if (size_ + bytes > out_.size()) out_.resize(std::max(out_.size() * 2, size_ + bytes));
        char* at = out_.data() + size_;
        size_ += bytes;
        return at;
    }

    void WriteU8(std::uint8_t value) { *Space(1) = static_cast<char>(value); }
    void WriteU8(Record record) { WriteU8(static_cast<std::uint8_t>(record)); }
    void WriteU8(BinaryType type) { WriteU8(static_cast<std::uint8_t>(type)); }
    void WriteU8(PrimitiveType type) { WriteU8(static_cast<std::uint8_t>(type)); }
    template <class T>
    void WriteRaw(T value) {
        std::memcpy(Space(sizeof(T)), &value, sizeof(T));
    }
    void WriteI32(std::int32_t value) { WriteRaw(value); }

    // A record type byte followed by a 32-bit id, the start of most records.
    void WriteRecordAndId(Record record, std::int32_t id) {
        char* at = Space(5);
        at[0] = static_cast<char>(record);
        std::memcpy(at + 1, &id, sizeof id);
    }

    void WriteLengthPrefixed(std::string_view text) {
        if (text.size() > INT32_MAX) Invalid("a string is longer than 2 GiB");
        char* at = Space(5 + text.size());
        char* start = at;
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

    void WritePrimitive(PrimitiveType type, const Value& value) {
        switch (type) {
            case PrimitiveType::Boolean: WriteU8(std::get<bool>(value) ? 1 : 0); return;
            case PrimitiveType::Int32: WriteRaw(std::get<std::int32_t>(value)); return;
            case PrimitiveType::Int64: WriteRaw(std::get<std::int64_t>(value)); return;
            case PrimitiveType::Single: WriteRaw(std::get<float>(value)); return;
            case PrimitiveType::Double: WriteRaw(std::get<double>(value)); return;
            default: Invalid("unsupported primitive type");
        }
    }

    // --- ids, libraries, metadata ------------------------------------------------------

    std::int32_t NewId() {
        if (nextId_ == INT32_MAX) Invalid("the graph has more objects than the format can number");
        return nextId_++;
    }

    // Libraries are announced at top level, right before the first record that names them.
    std::int32_t EnsureLibrary(const std::string& library) {
        auto found = libraries_.find(library);
        if (found != libraries_.end()) return found->second;
        const std::int32_t id = NewId();
        WriteU8(Record::BinaryLibrary);
        WriteI32(id);
        WriteLengthPrefixed(library);
        libraries_.emplace(library, id);
        return id;
    }

    std::int32_t LibraryId(const std::string& library) const {
        auto found = libraries_.find(library);
        if (found == libraries_.end()) Invalid("library " + library + " is used before any record announces it");
        return found->second;
    }

    // The id of the first record of a class, under which later ones refer to its metadata.
    std::int32_t* FindMetadata(const std::string& key) {
        auto found = metadata_.find(key);
        return found == metadata_.end() ? nullptr : &found->second;
    }

    static std::string ClassKey(const std::string& name, const std::string& library) {
        return name + '\x1f' + library;
    }

    TypeInfo MemberTypeInfo(const Type& type) {
        TypeInfo info;
        switch (type.kind) {
            case Type::Kind::Primitive:
                if (wire::PrimitiveSize(type.primitive) == 0) Invalid("unsupported primitive type " + DescribeType(type));
                info.binaryType = BinaryType::Primitive;
                info.primitive = type.primitive;
                break;
            case Type::Kind::String: info.binaryType = BinaryType::String; break;
            case Type::Kind::Enum:
            case Type::Kind::Class:
                info.name = type.name;
                if (type.library.empty()) {
                    info.binaryType = BinaryType::SystemClass;
                } else {
                    info.binaryType = BinaryType::Class;
                    info.libraryId = LibraryId(type.library);
                }
                break;
            case Type::Kind::List:
                info.binaryType = BinaryType::SystemClass;
                info.name = wire::ListClassName(CheckListElement(type.element));
                break;
            case Type::Kind::Hashtable:
                info.binaryType = BinaryType::SystemClass;
                info.name = wire::kHashtableName;
                break;
        }
        return info;
    }

    void WriteTypeInfos(const std::vector<TypeInfo>& infos) {
        for (const TypeInfo& info : infos) WriteU8(info.binaryType);
        for (const TypeInfo& info : infos) WriteAdditionalInfo(info);
    }

    void WriteAdditionalInfo(const TypeInfo& info) {
        switch (info.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: WriteU8(info.primitive); break;
            case BinaryType::SystemClass: WriteLengthPrefixed(info.name); break;
            case BinaryType::Class:
                WriteLengthPrefixed(info.name);
                WriteI32(info.libraryId);
                break;
            default: break;
        }
    }

    void EnsureLibrariesOf(const Type& type) {
        if ((type.kind == Type::Kind::Enum || type.kind == Type::Kind::Class) && !type.library.empty()) {
            EnsureLibrary(type.library);
        }
        if (type.kind == Type::Kind::List && type.element) EnsureLibrariesOf(*type.element);
    }

    // --- values ------------------------------------------------------------------------

    static const Type& CheckListElement(const TypePtr& element) {
        if (!element || wire::AssemblyQualifiedName(*element).empty()) {
            Invalid("a list's elements must be a supported primitive, String, an enum or a class, not " +
                    (element ? DescribeType(*element) : std::string("untyped")));
        }
        return *element;
    }

    [[noreturn]] static void Mismatch(const Type& type, const Value& value, const std::string& where) {
        Invalid(fmt::format("{0} is declared {1} but holds {2}", where, DescribeType(type), DescribeValue(value)));
    }

    void WriteString(std::string_view text) {
        WriteRecordAndId(Record::BinaryObjectString, NewId());
        WriteLengthPrefixed(text);
    }

    // Boxed enums are written inline, numbered with negative ids as .NET numbers boxed values.
    void WriteBoxedEnum(const EnumValue& value) {
        if (!value.type) Invalid("an enum value without its type");
        const Type& type = *value.type;
        const std::int32_t id = -NewId();
        const std::string key = ClassKey(type.name, type.library);
        if (const std::int32_t* metadata = FindMetadata(key)) {
            WriteU8(Record::ClassWithId);
            WriteI32(id);
            WriteI32(*metadata);
        } else {
            WriteU8(type.library.empty() ? Record::SystemClassWithMembersAndTypes : Record::ClassWithMembersAndTypes);
            WriteI32(id);
            WriteLengthPrefixed(type.name);
            WriteI32(1);
            WriteLengthPrefixed(wire::kEnumValueMember);
            WriteU8(BinaryType::Primitive);
            WriteU8(PrimitiveType::Int32);
            if (!type.library.empty()) WriteI32(LibraryId(type.library));
            metadata_.emplace(key, id);
        }
        WriteI32(value.value);
    }

    static bool IsReferenceType(const Value& value) {
        return std::holds_alternative<std::unique_ptr<Object>>(value) ||
               std::holds_alternative<std::unique_ptr<List>>(value) ||
               std::holds_alternative<std::unique_ptr<Hashtable>>(value);
    }

    // Numbers an object, list or hash table; its record follows later at top level.
    std::int32_t Enqueue(const Value& value) {
        const std::int32_t id = NewId();
        if (const auto* object = std::get_if<std::unique_ptr<Object>>(&value)) {
            pending_.push_back({PendingKind::Object, object->get(), id});
        } else if (const auto* list = std::get_if<std::unique_ptr<List>>(&value)) {
            pending_.push_back({PendingKind::List, list->get(), id});
        } else {
            pending_.push_back({PendingKind::Hashtable, std::get<std::unique_ptr<Hashtable>>(value).get(), id});
        }
        return id;
    }

    void WriteReference(std::int32_t id) {
        WriteRecordAndId(Record::MemberReference, id);
    }

    // A member value or an element of an object array, anything but a primitive member.
    void WriteReferenceOrInline(const Value& value) {
        if (IsNull(value)) {
            WriteU8(Record::ObjectNull);
        } else if (const std::optional<std::string_view> text = TextOf(value)) {
            WriteString(*text);
        } else if (const auto* boxed = std::get_if<EnumValue>(&value)) {
            WriteBoxedEnum(*boxed);
        } else if (IsReferenceType(value)) {
            WriteReference(Enqueue(value));
        } else {
            // A primitive where an object is expected: boxed as MemberPrimitiveTyped.
            WriteU8(Record::MemberPrimitiveTyped);
            const PrimitiveType type = std::holds_alternative<bool>(value)           ? PrimitiveType::Boolean
                                       : std::holds_alternative<std::int32_t>(value) ? PrimitiveType::Int32
                                       : std::holds_alternative<std::int64_t>(value) ? PrimitiveType::Int64
                                       : std::holds_alternative<float>(value)        ? PrimitiveType::Single
                                                                                     : PrimitiveType::Double;
            WriteU8(type);
            WritePrimitive(type, value);
        }
    }

    void WriteNullRun(std::size_t count) {
        if (count == 0) return;
        if (count == 1) {
            WriteU8(Record::ObjectNull);
        } else if (count < 256) {
            WriteU8(Record::ObjectNullMultiple256);
            WriteU8(static_cast<std::uint8_t>(count));
        } else {
            WriteU8(Record::ObjectNullMultiple);
            WriteI32(static_cast<std::int32_t>(count));
        }
    }

    // Elements of an array of references, element(0) to element(count - 1): nulls in runs,
    // then `spareNulls` more nulls.
    template <class Element>
    void WriteElements(std::size_t count, Element element, std::size_t spareNulls) {
        std::size_t nulls = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const Value& value = element(i);
            if (IsNull(value)) {
                ++nulls;
                continue;
            }
            WriteNullRun(nulls);
            nulls = 0;
            WriteReferenceOrInline(value);
        }
        WriteNullRun(nulls + spareNulls);
    }

    // --- records -----------------------------------------------------------------------

    void WritePending(const Pending& pending) {
        switch (pending.kind) {
            case PendingKind::Object: WriteObject(*static_cast<const Object*>(pending.node), pending.id); break;
            case PendingKind::List: WriteList(*static_cast<const List*>(pending.node), pending.id); break;
            case PendingKind::ListItems: WriteListItems(*static_cast<const List*>(pending.node), pending.id); break;
            case PendingKind::Hashtable: WriteHashtable(*static_cast<const Hashtable*>(pending.node), pending.id); break;
            case PendingKind::HashKeys: WriteHashKeys(*static_cast<const Hashtable*>(pending.node), pending); break;
            case PendingKind::HashValues: WriteHashValues(*static_cast<const Hashtable*>(pending.node), pending); break;
        }
    }

    // Whether `info` may share the metadata first written for `first` (same name and library).
    static void CheckSameClass(const ClassInfo& first, const ClassInfo& info) {
        bool same = first.members.size() == info.members.size();
        for (std::size_t i = 0; same && i < info.members.size(); ++i) {
            same = first.members[i].name == info.members[i].name &&
                   SameType(*first.members[i].type, *info.members[i].type);
        }
        if (!same) Invalid("two different classes are both named " + info.name);
    }

    void WriteObject(const Object& object, std::int32_t id) {
        const ClassInfo& info = *object.classInfo;
        if (object.members.size() != info.members.size()) {
            Invalid(fmt::format("an object of {0} has {1} values for {2} members", info.name,
                                object.members.size(), info.members.size()));
        }
        for (std::size_t i = 0; i < info.members.size(); ++i) {
            if (!info.members[i].type) Invalid(info.name + "." + info.members[i].name + " has no type");
            if (!ValueFitsType(*info.members[i].type, object.members[i])) {
                Mismatch(*info.members[i].type, object.members[i], info.name + "." + info.members[i].name);
            }
        }

        std::int32_t metadata = 0;
        if (&info == lastClass_) {
            metadata = lastMetadata_;
        } else if (auto cached = classMetadata_.find(&info); cached != classMetadata_.end()) {
            metadata = cached->second;
        } else {
            const std::string key = ClassKey(info.name, info.library);
            auto named = classByName_.find(key);
            if (named != classByName_.end()) {
                CheckSameClass(*named->second.first, info);
                metadata = named->second.second;
                classMetadata_.emplace(&info, metadata);
            }
        }
        if (metadata != 0) {
            WriteRecordAndId(Record::ClassWithId, id);
            WriteI32(metadata);
        } else {
            if (!info.library.empty()) EnsureLibrary(info.library);
            for (const MemberInfo& member : info.members) EnsureLibrariesOf(*member.type);
            std::vector<TypeInfo> types;
            types.reserve(info.members.size());
            for (const MemberInfo& member : info.members) types.push_back(MemberTypeInfo(*member.type));

            WriteU8(info.library.empty() ? Record::SystemClassWithMembersAndTypes : Record::ClassWithMembersAndTypes);
            WriteI32(id);
            WriteLengthPrefixed(info.name);
            WriteI32(static_cast<std::int32_t>(info.members.size()));
            for (const MemberInfo& member : info.members) WriteLengthPrefixed(member.name);
            WriteTypeInfos(types);
            if (!info.library.empty()) WriteI32(LibraryId(info.library));
            classMetadata_.emplace(&info, id);
            classByName_.emplace(ClassKey(info.name, info.library), std::make_pair(&info, id));
            metadata = id;
        }
        lastClass_ = &info;
        lastMetadata_ = metadata;

        for (std::size_t i = 0; i < info.members.size(); ++i) {
            const Type& type = *info.members[i].type;
            if (type.kind == Type::Kind::Primitive) {
                WritePrimitive(type.primitive, object.members[i]);
            } else {
                WriteReferenceOrInline(object.members[i]);
            }
        }
    }

    // The declared type of a list's backing array.
    TypeInfo ItemsTypeInfo(const Type& element) {
        TypeInfo info;
        switch (element.kind) {
            case Type::Kind::Primitive:
                info.binaryType = BinaryType::PrimitiveArray;
                info.primitive = element.primitive;
                break;
            case Type::Kind::String: info.binaryType = BinaryType::StringArray; break;
            default:
                info.name = element.name + "[]";
                if (element.library.empty()) {
                    info.binaryType = BinaryType::SystemClass;
                } else {
                    info.binaryType = BinaryType::Class;
                    info.libraryId = LibraryId(element.library);
                }
                break;
        }
        return info;
    }

    void WriteList(const List& list, std::int32_t id) {
        const Type& element = CheckListElement(list.element);
        for (std::size_t i = 0; i < list.items.size(); ++i) {
            if (!ValueFitsListElement(element, list.items[i])) {
                Mismatch(element, list.items[i], fmt::format("element {0} of a list", i));
            }
        }
        if (list.items.size() > INT32_MAX) Invalid("a list has more than 2^31 elements");

        const std::string name = wire::ListClassName(element);
        if (const std::int32_t* metadata = FindMetadata(name)) {
            WriteU8(Record::ClassWithId);
            WriteI32(id);
            WriteI32(*metadata);
        } else {
            EnsureLibrariesOf(element);
            const TypeInfo items = ItemsTypeInfo(element);
            TypeInfo count;
            count.binaryType = BinaryType::Primitive;
            count.primitive = PrimitiveType::Int32;
            WriteU8(Record::SystemClassWithMembersAndTypes);
            WriteI32(id);
            WriteLengthPrefixed(name);
            WriteI32(3);
            WriteLengthPrefixed("_items");
            WriteLengthPrefixed("_size");
            WriteLengthPrefixed("_version");
            WriteTypeInfos({items, count, count});
            metadata_.emplace(name, id);
        }
        const std::int32_t itemsId = NewId();
        pending_.push_back({PendingKind::ListItems, &list, itemsId});
        WriteReference(itemsId);
        // Every element counts as one addition, so the modification count equals the size.
        WriteI32(static_cast<std::int32_t>(list.items.size()));
        WriteI32(static_cast<std::int32_t>(list.items.size()));
    }

    void WriteListItems(const List& list, std::int32_t id) {
        const Type& element = *list.element;
        const std::int32_t capacity = ListCapacity(list.items.size());
        const std::size_t spare = static_cast<std::size_t>(capacity) - list.items.size();
        switch (element.kind) {
            case Type::Kind::Primitive: {
                WriteU8(Record::ArraySinglePrimitive);
                WriteI32(id);
                WriteI32(capacity);
                WriteU8(element.primitive);
                for (const Value& item : list.items) WritePrimitive(element.primitive, item);
                const std::size_t zeros = spare * wire::PrimitiveSize(element.primitive);
                std::memset(Space(zeros), 0, zeros);
                return;
            }
            case Type::Kind::String:
                WriteU8(Record::ArraySingleString);
                WriteI32(id);
                WriteI32(capacity);
                WriteElements(list.items.size(), [&](std::size_t i) -> const Value& { return list.items[i]; }, spare);
                return;
            default: break;
        }
        if (!element.library.empty()) EnsureLibrary(element.library);
        WriteU8(Record::BinaryArray);
        WriteI32(id);
        WriteU8(static_cast<std::uint8_t>(wire::BinaryArrayType::Single));
        WriteI32(1);  // rank
        WriteI32(capacity);
        TypeInfo info;
        info.name = element.name;
        if (element.library.empty()) {
            info.binaryType = BinaryType::SystemClass;
        } else {
            info.binaryType = BinaryType::Class;
            info.libraryId = LibraryId(element.library);
        }
        WriteU8(info.binaryType);
        WriteAdditionalInfo(info);
        if (element.kind == Type::Kind::Enum) {
            // Value-type slots cannot be null: spare ones hold the enum's zero.
            for (const Value& item : list.items) WriteBoxedEnum(std::get<EnumValue>(item));
            const EnumValue zero{list.element, 0};
            for (std::size_t i = 0; i < spare; ++i) WriteBoxedEnum(zero);
        } else {
            WriteElements(list.items.size(), [&](std::size_t i) -> const Value& { return list.items[i]; }, spare);
        }
    }

    void WriteHashtable(const Hashtable& table, std::int32_t id) {
        std::vector<std::int32_t> keys;
        keys.reserve(table.entries.size());
        for (const auto& entry : table.entries) keys.push_back(entry.first);
        layouts_.push_back(LayOutHashtable(keys));
        const HashtableLayout& layout = layouts_.back();

        const std::string name(wire::kHashtableName);
        if (const std::int32_t* metadata = FindMetadata(name)) {
            WriteU8(Record::ClassWithId);
            WriteI32(id);
            WriteI32(*metadata);
        } else {
            WriteU8(Record::SystemClassWithMembersAndTypes);
            WriteI32(id);
            WriteLengthPrefixed(name);
            WriteI32(7);
            for (const char* member : {"LoadFactor", "Version", "Comparer", "HashCodeProvider", "HashSize", "Keys", "Values"}) {
                WriteLengthPrefixed(member);
            }
            TypeInfo single{BinaryType::Primitive, PrimitiveType::Single, {}, 0};
            TypeInfo int32{BinaryType::Primitive, PrimitiveType::Int32, {}, 0};
            TypeInfo comparer{BinaryType::SystemClass, {}, "System.Collections.IComparer", 0};
            TypeInfo provider{BinaryType::SystemClass, {}, "System.Collections.IHashCodeProvider", 0};
            TypeInfo objects{BinaryType::ObjectArray, {}, {}, 0};
            WriteTypeInfos({single, int32, comparer, provider, int32, objects, objects});
            metadata_.emplace(name, id);
        }
        WriteRaw(0.72f);
        WriteI32(layout.version);
        WriteU8(Record::ObjectNull);  // Comparer
        WriteU8(Record::ObjectNull);  // HashCodeProvider
        WriteI32(layout.hashSize);
        const std::int32_t keysId = NewId();
        pending_.push_back({PendingKind::HashKeys, &table, keysId, layouts_.size() - 1});
        WriteReference(keysId);
        const std::int32_t valuesId = NewId();
        pending_.push_back({PendingKind::HashValues, &table, valuesId, layouts_.size() - 1});
        WriteReference(valuesId);
    }

    void WriteHashKeys(const Hashtable& table, const Pending& pending) {
        const HashtableLayout& layout = layouts_[pending.layout];
        WriteU8(Record::ArraySingleObject);
        WriteI32(pending.id);
        WriteI32(static_cast<std::int32_t>(layout.order.size()));
        for (std::size_t index : layout.order) {
            WriteU8(Record::MemberPrimitiveTyped);
            WriteU8(PrimitiveType::Int32);
            WriteI32(table.entries[index].first);
        }
    }

    void WriteHashValues(const Hashtable& table, const Pending& pending) {
        const HashtableLayout& layout = layouts_[pending.layout];
        WriteU8(Record::ArraySingleObject);
        WriteI32(pending.id);
        WriteI32(static_cast<std::int32_t>(layout.order.size()));
        WriteElements(
            layout.order.size(), [&](std::size_t i) -> const Value& { return table.entries[layout.order[i]].second; }, 0);
    }

    std::string out_;
    std::size_t size_ = 0;
    std::int32_t nextId_ = 1;
    std::deque<Pending> pending_;
    std::deque<HashtableLayout> layouts_;
    std::unordered_map<std::string, std::int32_t> libraries_;
    std::unordered_map<std::string, std::int32_t> metadata_;  // lists, hash tables, enums
    std::unordered_map<const ClassInfo*, std::int32_t> classMetadata_;
    const ClassInfo* lastClass_ = nullptr;  // the class of the previous object, the common case
    std::int32_t lastMetadata_ = 0;
    std::unordered_map<std::string, std::pair<const ClassInfo*, std::int32_t>> classByName_;
};

}  // namespace

std::string Encode(const Value& root) { return Encoder().Run(root); }

}  // namespace engine::nrbf
