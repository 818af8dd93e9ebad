/*
 * Converts the typed save records into NRBF value graphs and back again. Both directions are
 * driven by VisitMembers: GraphWriter appends one value for each member visited, and FieldReader
 * takes one schema position for each, so the visiting order and the member order of the schema
 * must agree. Loading checks the root's kind first, then finds each object's members by name
 * through Fields. A value of an unexpected kind or class ends the load with SchemaMismatch. The
 * class and type descriptions come from the shared SaveFileClasses instance.
 */
#include "persist/SaveFileSchema.h"

#include "engine/core/Log.h"
#include "persist/SaveFileClasses.h"
#include "persist/SaveFileRecords.h"

#include <fmt/format.h>

#include <array>

using engine::nrbf::ClassInfo;
using engine::nrbf::ClassInfoPtr;
using engine::nrbf::EnumValue;
using engine::nrbf::TypePtr;
using engine::nrbf::Value;

namespace {

const SaveFileClasses& S() { return SaveFileClasses::Get(); }

// --- typed records to graph ----------------------------------------------------------------

// Appends the values VisitMembers and WriteElement hand it: an object's members or a list's
// items. Strings are borrowed: the records outlive the graph written from them.
class GraphWriter {
public:
    explicit GraphWriter(std::vector<Value>& values) : values_(values) {}

    template <class Record>
    static Value ToValue(const Record& record) {
        auto object = std::make_unique<engine::nrbf::Object>();
        object->classInfo = ClassOf<Record>();
        // One value is expected for each schema member, so reserving that many avoids regrowth
        // while the members are visited.
        object->members.reserve(object->classInfo->members.size());
        GraphWriter writer(object->members);
        VisitMembers(writer, record);
        return object;
    }

    template <class E>
    static Value ToList(const std::vector<E>& items) {
        std::vector<Value> values;
        values.reserve(items.size());
        GraphWriter writer(values);
        for (const E& item : items) WriteElement(writer, item);
        return engine::nrbf::MakeList(ElementTypeOf<E>(), std::move(values));
    }

    void String(const std::string& text) { values_.emplace_back(std::string_view(text)); }
    void Int32(std::int32_t number) { values_.emplace_back(number); }
    void Int64(std::int64_t number) { values_.emplace_back(number); }
    void Boolean(bool value) { values_.emplace_back(value); }
    template <class E>
    void Enum(const TypePtr& type, E value) {
        // The enum type travels with the number, which lets Fields::Enum compare the type name
        // when the graph is read back.
        values_.emplace_back(EnumValue{type, static_cast<std::int32_t>(value)});
    }
    // A default-constructed Value is the null. It still takes up a place, so the members after it
    // keep their positions.
    void Null() { values_.emplace_back(); }
    template <class Record>
    void Object(const Record& record) {
        values_.push_back(ToValue(record));
    }
    template <class E>
    void List(const std::vector<E>& items) {
        values_.push_back(ToList(items));
    }

private:
    // Borrowed from the caller, so the vector must outlive the writer. ToValue passes the new
    // object's members, ToList a local vector that it moves away only after the last item.
    std::vector<Value>& values_;
};

// --- document to typed records -------------------------------------------------------------

using Item = engine::nrbf::Document::Item;
using Kind = Item::Kind;

[[noreturn]] void Mismatch(const std::string& what) { throw SchemaMismatch(what); }

// An object of one of the save-file classes, its members looked up by the schema's names.
// Objects read from one stream share their class, so the lookup runs once per class.
class Fields {
public:
    // slots[i] is the position, in the stored class, of schema member i. If the schema lists A, B
    // and the stored class lists B, A, slots becomes {1, 0}. It is valid only for the class that
    // resolvedFor points to.
    struct Lookup {
        std::vector<int> slots;
        const ClassInfo* resolvedFor = nullptr;
    };

    Fields(const Item& item, const ClassInfo& schema, Lookup& lookup)
        : object_(AsObject(item, schema.name)), schema_(schema), slots_(lookup.slots) {
        const ClassInfo& actual = *object_.classInfo();
        if (actual.name != schema.name) Mismatch(fmt::format("expected a {0}, found a {1}", schema.name, actual.name));
        // The class is recognised by its address, so a list of 1000 records sharing one class
        // resolves its names once. An address means something only while its document lives, so a
        // Lookup must not be carried over to another document.
        if (lookup.resolvedFor == &actual) return;
        slots_.assign(schema.members.size(), -1);
        // Only the schema's members are looked up. Extra members in the stored class are ignored,
        // while a missing one rejects the whole object.
        for (std::size_t i = 0; i < schema.members.size(); ++i) {
            slots_[i] = actual.Find(schema.members[i].name);
            if (slots_[i] < 0) Mismatch(fmt::format("{0} has no member {1}", schema.name, schema.members[i].name));
        }
        lookup.resolvedFor = &actual;
    }

    // Static because it runs in the constructor's initializer list, before object_ exists. An item
    // that is not an object is refused here, before the class information is touched.
    static engine::nrbf::Document::ObjectView AsObject(const Item& item, const std::string& expected) {
        if (item.kind() != Kind::Object) Mismatch(fmt::format("expected a {0}, found {1}", expected, item.Describe()));
        return item.Object();
    }

    std::string String(std::size_t i) const {
        const Item item = At(i);
        if (item.IsNull()) return {};
        if (item.kind() != Kind::String) Wrong(i, item, "a String");
        return std::string(item.String());
    }

    bool Boolean(std::size_t i) const {
        const Item item = At(i);
        if (item.kind() != Kind::Boolean) Wrong(i, item, "a Boolean");
        return item.Boolean();
    }

    std::int32_t Int32(std::size_t i) const {
        const Item item = At(i);
        if (item.kind() != Kind::Int32) Wrong(i, item, "an Int32");
        return item.Int32();
    }

    std::int64_t Int64(std::size_t i) const {
        const Item item = At(i);
        if (item.kind() == Kind::Int64) return item.Int64();
        // An Int32 widens to 64 bits without loss, so both widths are accepted. The reverse does
        // not hold, and Int32 above refuses an Int64.
        if (item.kind() == Kind::Int32) return item.Int32();
        Wrong(i, item, "an Int64");
    }

    // An enum member; a plain Int32 is taken too (other writers may store the number).
    std::int32_t Enum(std::size_t i) const {
        const Item item = At(i);
        // The schema's type name decides: an enum of another type is refused even if its number
        // would fit.
        const std::string& expected = schema_.members[i].type->name;
        if (item.kind() == Kind::Enum && item.EnumType()->name == expected) return item.EnumNumber();
        if (item.kind() == Kind::Int32) return item.Int32();
        Wrong(i, item, "a " + expected);
    }

    // A list member's elements; a null list has none.
    std::vector<Item> List(std::size_t i) const {
        const Item item = At(i);
        if (item.IsNull()) return {};
        if (item.kind() != Kind::List) Wrong(i, item, "a List");
        return item.ListItems();
    }

    // A nested record member; null when absent.
    std::optional<Item> Nested(std::size_t i) const {
        const Item item = At(i);
        if (item.IsNull()) return std::nullopt;
        if (item.kind() != Kind::Object) Wrong(i, item, "a " + schema_.members[i].type->name);
        // Only the kind has been checked so far. The class name is compared when a Reader opens
        // the item and builds its own Fields.
        return item;
    }

private:
    // Translates a schema position into the stored one. The cast never sees -1, because the
    // constructor throws when a member is missing.
    Item At(std::size_t i) const { return object_.Member(static_cast<std::size_t>(slots_[i])); }

    // Being noreturn, it lets Int64 and Enum end with this call instead of a return value.
    [[noreturn]] void Wrong(std::size_t i, const Item& item, const std::string& expected) const {
        Mismatch(fmt::format("{0}.{1} holds {2}, not {3}", schema_.name, schema_.members[i].name, item.Describe(),
                             expected));
    }

    engine::nrbf::Document::ObjectView object_;
    const ClassInfo& schema_;
    std::vector<int>& slots_;
};

// Carries the member lookup from one record to the next, so reading a list through a single Reader
// saves repeated name searches. Read is defined further down because it needs FieldReader, which
// itself uses Reader for nested records and lists.
template <class Record>
struct Reader {
    Record Read(const Item& item);
    Fields::Lookup lookup;
};

// The records of a list, null elements dropped (and counted in a warning naming `where`).
template <class Record>
std::vector<Record> ReadRecords(const std::vector<Item>& items, const std::string& where) {
    std::vector<Record> records;
    records.reserve(items.size());
    Reader<Record> reader;
    std::size_t nulls = 0;
    // Five items of which two are null give three records, in their stored order, and a single
    // warning with the count 2.
    for (const Item& item : items) {
        if (item.IsNull()) {
            ++nulls;
        } else {
            records.push_back(reader.Read(item));
        }
    }
    if (nulls > 0) engine::log::Warning("{0} held {1} empty entries, which were dropped", where, nulls);
    return records;
}

// Fills a record from its object through VisitMembers, member after member.
class FieldReader {
public:
    FieldReader(const Item& item, const ClassInfo& schema, Fields::Lookup& lookup)
        : fields_(item, schema, lookup), schema_(schema) {}

    void String(std::string& text) { text = fields_.String(next_++); }
    void Int32(std::int32_t& number) { number = fields_.Int32(next_++); }
    void Int64(std::int64_t& number) { number = fields_.Int64(next_++); }
    void Boolean(bool& value) { value = fields_.Boolean(next_++); }
    template <class E>
    void Enum(const TypePtr&, E& value) {
        // The type argument is not needed here, since Fields::Enum takes the expected type from
        // the schema.
        value = static_cast<E>(fields_.Enum(next_++));
    }
    template <class Record>
    void Nested(std::optional<Record>& record) {
        // A null leaves `record` untouched. Read starts from a fresh Record, so the member then
        // stays absent.
        if (const std::optional<Item> item = fields_.Nested(next_++)) record = Reader<Record>().Read(*item);
    }
    template <class E>
    void List(std::vector<E>& items) {
        // Built before next_ moves on; after the increment it would name the following member.
        const std::string where = schema_.name + "." + schema_.members[next_].name;
        const std::vector<Item> elements = fields_.List(next_++);
        // Class types other than strings are records, and their null elements are dropped. Plain
        // elements go through Element, where a null string becomes "", so {"a", null} keeps its
        // length of two.
        if constexpr (std::is_class_v<E> && !std::is_same_v<E, std::string>) {
            items = ReadRecords<E>(elements, where);
        } else {
            items.reserve(elements.size());
            for (const Item& element : elements) items.push_back(Element<E>(element, where));
        }
    }

private:
    // A list element of a plain type: a null string reads as "", an enum may be stored as its
    // number.
    template <class E>
    static E Element(const Item& element, const std::string& where) {
        if constexpr (std::is_same_v<E, std::string>) {
            if (element.IsNull()) return {};
            if (element.kind() == Kind::String) return std::string(element.String());
        } else if constexpr (std::is_enum_v<E>) {
            if (element.kind() == Kind::Enum) return static_cast<E>(element.EnumNumber());
            if (element.kind() == Kind::Int32) return static_cast<E>(element.Int32());
        } else {
            if (element.kind() == Kind::Int32) return element.Int32();
        }
        // Reached when no branch accepted the element. That includes a null enum or number, for
        // which there is no empty reading as there is for a string.
        Mismatch(where + " holds " + element.Describe());
    }

    Fields fields_;
    const ClassInfo& schema_;
    // Position of the next schema member. Each visiting method must advance it exactly once, even
    // for a null; otherwise all later members would be read from a neighbour's place.
    std::size_t next_ = 0;
};

// Creating the FieldReader checks the class and resolves the names, so a wrong object is refused
// before any member is read. VisitMembers then fills the record in place through the reader's
// methods.
template <class Record>
Record Reader<Record>::Read(const Item& item) {
    Record record;
    FieldReader reader(item, *ClassOf<Record>(), lookup);
    VisitMembers(reader, record);
    return record;
}

// The declared element type is compared as well as the kind, because an empty list has no elements
// to give it away: an empty category list would otherwise load as an empty character list.
std::vector<Item> RootList(const Item& root, const ClassInfo& element) {
    if (root.kind() != Kind::List) Mismatch(fmt::format("expected a list of {0}, found {1}", element.name, root.Describe()));
    const TypePtr& type = root.ListElement();
    if (type->name != element.name) {
        Mismatch(fmt::format("expected a list of {0}, found a list of {1}", element.name,
                             engine::nrbf::DescribeType(*type)));
    }
    return root.ListItems();
}

}  // namespace

engine::nrbf::ClassInfoPtr SaveFileSchema::FindClass(std::string_view className) {
    const SaveFileClasses& s = S();
    // Names must match exactly, namespace included. A class added to SaveFileClasses has to be
    // added to this list too, or it will not be found.
    for (const ClassInfoPtr& info : {s.notice, s.event, s.resource, s.versionInfo, s.character, s.category,
                                     s.notificationTime, s.notificationData}) {
        if (info->name == className) return info;
    }
    return nullptr;
}

engine::nrbf::TypePtr SaveFileSchema::RootType(std::string_view rootName) {
    const SaveFileClasses& s = S();
    if (rootName == "appData") return s.appDataRoot;
    if (rootName == "notification") return s.notificationRoot;
    if (rootName == "characterData") return s.characterDataRoot;
    if (rootName == "categoryData") return s.categoryDataRoot;
    return nullptr;
}

Value SaveFileSchema::ToGraph(const VxNetwork::VersionInfoResult& data) { return GraphWriter::ToValue(data); }

Value SaveFileSchema::ToGraph(const std::vector<VxNetwork::CharacterData>& data) { return GraphWriter::ToList(data); }

Value SaveFileSchema::ToGraph(const std::vector<VxNetwork::CategoryData>& data) { return GraphWriter::ToList(data); }

Value SaveFileSchema::ToGraph(const VxLocalNotification::NotificationTable& data) {
    std::vector<std::pair<std::int32_t, Value>> entries;
    entries.reserve(data.size());
    // Walks the table the same way as RecordStream::WriteTable, whose bytes are meant to equal the
    // encoding of this graph.
    for (const auto& [id, record] : data) entries.emplace_back(id, GraphWriter::ToValue(record));
    return engine::nrbf::MakeHashtable(std::move(entries));
}

template <>
VxNetwork::VersionInfoResult SaveFileSchema::FromDocument<VxNetwork::VersionInfoResult>(engine::nrbf::Document& document) {
    // There is no list or table around this root, so the Fields constructor does all the checking
    // of kind and class.
    return Reader<VxNetwork::VersionInfoResult>().Read(document.Root());
}

template <>
std::vector<VxNetwork::CharacterData> SaveFileSchema::FromDocument<std::vector<VxNetwork::CharacterData>>(
    engine::nrbf::Document& document) {
    return ReadRecords<VxNetwork::CharacterData>(RootList(document.Root(), *S().character), "the content list");
}

template <>
std::vector<VxNetwork::CategoryData> SaveFileSchema::FromDocument<std::vector<VxNetwork::CategoryData>>(
    engine::nrbf::Document& document) {
    return ReadRecords<VxNetwork::CategoryData>(RootList(document.Root(), *S().category), "the category list");
}

template <>
VxLocalNotification::NotificationTable SaveFileSchema::FromDocument<VxLocalNotification::NotificationTable>(
    engine::nrbf::Document& document) {
    const Item root = document.Root();
    if (root.kind() != Kind::Hashtable) Mismatch("expected a hash table of reservations, found " + root.Describe());
    VxLocalNotification::NotificationTable records;
    Reader<VxLocalNotification::NotificationData> reader;
    std::size_t nulls = 0;
    for (const auto& [id, value] : root.HashtableEntries()) {
        if (value.IsNull()) {
            ++nulls;
        } else {
            // emplace keeps the first record if an id should occur twice. The one Reader serves
            // the whole table, so names are resolved once while the class stays the same.
            records.emplace(id, reader.Read(value));
        }
    }
    if (nulls > 0) engine::log::Warning("the reservation table held {0} empty entries, which were dropped", nulls);
    return records;
}
