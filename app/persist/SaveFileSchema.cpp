/*
 * Converts typed records to NRBF graphs and back, and finds save-file classes and root types by
 * name. Toward a graph, ToGraph starts a GraphWriter, which WriteMembers and WriteElement feed,
 * with nested values built depth-first. From a document, FromDocument hands the root's objects to
 * a Reader, which wraps each in Fields to check its class and map schema positions to the stream's
 * member slots. The numbers passed to Fields in the Read functions are positions in the member
 * lists of SaveFileClasses. A value of an unaccepted kind ends the whole read with SchemaMismatch.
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

// Appends the values WriteMembers and WriteElement hand it: an object's members or a list's
// items. Strings are borrowed: the records outlive the graph written from them.
class GraphWriter {
public:
    // Holds a reference to the vector, which must therefore outlive the writer.
    explicit GraphWriter(std::vector<Value>& values) : values_(values) {}

    // Builds the object for one record, nested records and lists included, before returning.
    // WriteMembers calls back into a writer set on the new object's own member vector, so each
    // level of nesting appends to its own storage.
    template <class Record>
    static Value ToValue(const Record& record) {
        auto object = std::make_unique<engine::nrbf::Object>();
        object->classInfo = ClassOf<Record>();
        object->members.reserve(object->classInfo->members.size());
        GraphWriter writer(object->members);
        WriteMembers(writer, record);
        return object;
    }

    // The element type comes from E and not from the items, so an empty vector still gives a list
    // of the right type.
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
    void Enum(const TypePtr& type, std::int32_t number) { values_.emplace_back(EnumValue{type, number}); }
    // A default-constructed Value stands for null.
    void Null() { values_.emplace_back(); }
    template <class Record>
    void Object(const Record& record) {
        // The nested record is complete before it is appended, and it takes up a single place
        // among the outer values.
        values_.push_back(ToValue(record));
    }
    template <class E>
    void List(const std::vector<E>& items) {
        values_.push_back(ToList(items));
    }

private:
    std::vector<Value>& values_;
};

// --- document to typed records -------------------------------------------------------------

using Item = engine::nrbf::Document::Item;
using Kind = Item::Kind;

// Declared noreturn so that Wrong, which ends in this call, can be noreturn as well.
[[noreturn]] void Mismatch(const std::string& what) { throw SchemaMismatch(what); }

// An object of one of the save-file classes, its members looked up by the schema's names.
// Objects read from one stream share their class, so the lookup runs once per class.
class Fields {
public:
    // Maps schema positions to stream positions: slots[i] is where the stream's class keeps schema
    // member i. If a stream stored Notice as message, title, slots would be {1, 0} and String(0)
    // would still read the title.
    struct Lookup {
        std::vector<int> slots;
        // Compared by address and not owned, so a Lookup is good only for objects of one document.
        // It must also stay with one schema, because a match skips the check of the member names.
        const ClassInfo* resolvedFor = nullptr;
    };

    // AsObject runs in the initializer list, so an item of another kind is rejected before its
    // class is looked at. slots_ refers into lookup, which must outlive this object.
    Fields(const Item& item, const ClassInfo& schema, Lookup& lookup)
        : object_(AsObject(item, schema.name)), schema_(schema), slots_(lookup.slots) {
        const ClassInfo& actual = *object_.classInfo();
        // Only the class name is compared; the library it is recorded under plays no part.
        if (actual.name != schema.name) Mismatch(fmt::format("expected a {0}, found a {1}", schema.name, actual.name));
        // Same class as the last object read with this lookup, so the slots already fit.
        if (lookup.resolvedFor == &actual) return;
        slots_.assign(schema.members.size(), -1);
        // Walks the schema's members, so extra members in the stream are ignored while a missing
        // one throws.
        for (std::size_t i = 0; i < schema.members.size(); ++i) {
            slots_[i] = actual.Find(schema.members[i].name);
            if (slots_[i] < 0) Mismatch(fmt::format("{0} has no member {1}", schema.name, schema.members[i].name));
        }
        // Set after the loop, so the slots are marked as resolved only once every member has been
        // found.
        lookup.resolvedFor = &actual;
    }

    static engine::nrbf::Document::ObjectView AsObject(const Item& item, const std::string& expected) {
        if (item.kind() != Kind::Object) Mismatch(fmt::format("expected a {0}, found {1}", expected, item.Describe()));
        return item.Object();
    }

    // Returns a copy, so the record does not depend on the document's storage.
    std::string String(std::size_t i) const {
        const Item item = At(i);
        if (item.IsNull()) return {};
        if (item.kind() != Kind::String) Wrong(i, item, "a String");
        return std::string(item.String());
    }

    // Unlike String, this has no null case: a value that is not a Boolean throws.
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

    // A number stored as Int32 is widened, so a _createTime recorded as the Int32 7 reads as the
    // 64-bit 7. The reverse is not allowed: Int32 rejects an Int64 instead of narrowing it.
    std::int64_t Int64(std::size_t i) const {
        const Item item = At(i);
        if (item.kind() == Kind::Int64) return item.Int64();
        if (item.kind() == Kind::Int32) return item.Int32();
        // No return follows, because Wrong is noreturn.
        Wrong(i, item, "an Int64");
    }

    // An enum member; a plain Int32 is taken too (other writers may store the number).
    std::int32_t Enum(std::size_t i) const {
        const Item item = At(i);
        // The expected enum name comes from the schema member, so this may only be called for a
        // member declared with an enum type.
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
        // The elements are returned unchecked; testing their kinds and handling nulls among them
        // is left to the caller.
        return item.ListItems();
    }

    // A nested record member; null when absent.
    std::optional<Item> Nested(std::size_t i) const {
        const Item item = At(i);
        if (item.IsNull()) return std::nullopt;
        if (item.kind() != Kind::Object) Wrong(i, item, "a " + schema_.members[i].type->name);
        // Only the kind has been checked so far; the class is checked when a Reader wraps the item
        // in Fields.
        return item;
    }

private:
    // Needs i to be below the schema's member count. The cast to an unsigned type is sound because
    // the constructor throws on a negative slot.
    Item At(std::size_t i) const { return object_.Member(static_cast<std::size_t>(slots_[i])); }

    // Names the member in the message; a bad first member of an event starts with
    // "VxNetwork.Event.id holds" and ends with "not an Int32".
    [[noreturn]] void Wrong(std::size_t i, const Item& item, const std::string& expected) const {
        Mismatch(fmt::format("{0}.{1} holds {2}, not {3}", schema_.name, schema_.members[i].name, item.Describe(),
                             expected));
    }

    engine::nrbf::Document::ObjectView object_;
    const ClassInfo& schema_;
    std::vector<int>& slots_;
};

// Keeps the lookup between calls to Read, so reading many objects with one Reader resolves the
// member names once as long as they share a class. Read is only declared here and is specialized
// for each record type below.
template <class Record>
struct Reader {
    Record Read(const Item& item);
    Fields::Lookup lookup;
};

// The records of a list, null elements dropped.
template <class Record>
std::vector<Record> ReadRecords(const std::vector<Item>& items, const char* where) {
    std::vector<Record> records;
    records.reserve(items.size());
    // One reader serves the whole list, which is what lets its elements share the lookup.
    Reader<Record> reader;
    std::size_t nulls = 0;
    for (const Item& item : items) {
        if (item.IsNull()) {
            // Nulls are counted rather than reported one by one, so a list gives at most one
            // warning. Three items with a null in the middle give two records, and the third item
            // becomes the second record.
            ++nulls;
        } else {
            records.push_back(reader.Read(item));
        }
    }
    if (nulls > 0) engine::log::Warning("{0} held {1} empty entries, which were dropped", where, nulls);
    return records;
}

template <>
VxNetwork::Notice Reader<VxNetwork::Notice>::Read(const Item& item) {
    const Fields fields(item, *S().notice, lookup);
    VxNetwork::Notice notice;
    notice.title = fields.String(0);
    notice.message = fields.String(1);
    return notice;
}

template <>
VxNetwork::Event Reader<VxNetwork::Event>::Read(const Item& item) {
    const Fields fields(item, *S().event, lookup);
    VxNetwork::Event event;
    event.id = fields.Int32(0);
    event.title = fields.String(1);
    event.type = fields.String(2);
    event.value = fields.String(3);
    event.modified_date = fields.Int64(4);
    event.image = fields.String(5);
    return event;
}

template <>
VxNetwork::Resource Reader<VxNetwork::Resource>::Read(const Item& item) {
    const Fields fields(item, *S().resource, lookup);
    VxNetwork::Resource resource;
    resource.file = fields.String(0);
    resource.version = fields.String(1);
    resource.modified_data = fields.Int64(2);
    return resource;
}

// Stands after the readers of Notice, Event and Resource, because an explicit specialization must
// be declared before the first use that would instantiate it.
template <>
VxNetwork::VersionInfoResult Reader<VxNetwork::VersionInfoResult>::Read(const Item& item) {
    const Fields fields(item, *S().versionInfo, lookup);
    VxNetwork::VersionInfoResult info;
    info.lastVer = fields.String(0);
    info.url = fields.String(1);
    info.description = fields.String(2);
    info.force = fields.String(3);
    // A temporary Reader is enough, since there is at most one notice per result and no lookup to
    // share. When the member is null, info.notice keeps its default state.
    if (const std::optional<Item> notice = fields.Nested(4)) info.notice = Reader<VxNetwork::Notice>().Read(*notice);
    // The text names the list in the warning about dropped entries.
    info.events = ReadRecords<VxNetwork::Event>(fields.List(5), "VxNetwork.VersionInfoResult.events");
    info.terms = fields.String(6);
    info.privacy = fields.String(7);
    info.bbs = fields.String(8);
    info.faq = fields.String(9);
    if (const std::optional<Item> resource = fields.Nested(10)) {
        info.resource = Reader<VxNetwork::Resource>().Read(*resource);
    }
    info.dcode = fields.String(11);
    return info;
}

template <>
VxNetwork::CharacterData Reader<VxNetwork::CharacterData>::Read(const Item& item) {
    const Fields fields(item, *S().character, lookup);
    VxNetwork::CharacterData character;
    character._id = fields.String(0);
    character._name = fields.String(1);
    character._test = fields.String(2);
    character._colorImage = fields.String(3);
    character._grayImage = fields.String(4);
    character._file = fields.String(5);
    character._fileVersion = fields.Int64(6);
    character._needDownload = fields.Boolean(7);
    character._needDownloadContent = fields.Boolean(8);
    return character;
}

template <>
VxNetwork::CategoryData Reader<VxNetwork::CategoryData>::Read(const Item& item) {
    const Fields fields(item, *S().category, lookup);
    VxNetwork::CategoryData category;
    category._id = fields.String(0);
    category._name = fields.String(1);
    // Enum returns the bare number whether the stream held the enum or a plain Int32, so the cast
    // serves both.
    category._type = static_cast<VxNetwork::CategoryType>(fields.Enum(2));
    category._test = fields.String(3);
    category._colorImage = fields.String(4);
    category._downImage = fields.String(5);
    // The range-for keeps the returned vector alive for the whole loop.
    for (const Item& content : fields.List(6)) {
        if (!content.IsNull() && content.kind() != Kind::String) {
            Mismatch("VxNetwork.CategoryData._contents holds " + content.Describe());
        }
        // A null entry becomes an empty string instead of being dropped, so the other entries keep
        // their positions. Both arms are string views, from which the vector builds its own
        // strings.
        category._contents.emplace_back(content.IsNull() ? std::string_view() : content.String());
    }
    category._needDownload = fields.Boolean(7);
    return category;
}

template <>
VxLocalNotification::NotificationTime Reader<VxLocalNotification::NotificationTime>::Read(const Item& item) {
    const Fields fields(item, *S().notificationTime, lookup);
    // The language does not fix the order in which these arguments are read. The reads do not
    // depend on one another, so it could only change which bad member is reported first.
    return VxLocalNotification::NotificationTime(fields.Boolean(0), fields.Int32(1), fields.Int32(2));
}

template <>
VxLocalNotification::NotificationData Reader<VxLocalNotification::NotificationData>::Read(const Item& item) {
    const Fields fields(item, *S().notificationData, lookup);
    VxLocalNotification::NotificationData data;
    data._id = fields.Int32(0);
    data._contentsId = fields.String(1);
    data._title = fields.String(2);
    data._message = fields.String(3);
    data._ticker = fields.String(4);
    for (const Item& id : fields.List(5)) {
        // A null id throws here, unlike the null elements of a record list, which are dropped.
        if (id.kind() != Kind::Int32) Mismatch("VxLocalNotification.NotificationData._dayIds holds " + id.Describe());
        data._dayIds.push_back(id.Int32());
    }
    for (const Item& day : fields.List(6)) {
        // Takes an enum or its plain number, as Fields::Enum does for a single member; the list's
        // items do not pass through that function.
        if (day.kind() != Kind::Enum && day.kind() != Kind::Int32) {
            Mismatch("VxLocalNotification.NotificationData._days holds " + day.Describe());
        }
        data._days.push_back(
            static_cast<VxLocalNotification::DayOfWeek>(day.kind() == Kind::Enum ? day.EnumNumber() : day.Int32()));
    }
    if (const std::optional<Item> time = fields.Nested(7)) {
        data._time = Reader<VxLocalNotification::NotificationTime>().Read(*time);
    }
    data._createTime = fields.Int64(8);
    data._isEnable = fields.Boolean(9);
    return data;
}

// Checks the root before a record is read. The declared element type is tested as well as the
// kind, so a list of categories is rejected as a character list even when it has no elements to
// give it away.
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
    // The braced list holds copies of the shared pointers for the duration of the loop. A new
    // class must be added here to be found by name.
    for (const ClassInfoPtr& info : {s.notice, s.event, s.resource, s.versionInfo, s.character, s.category,
                                     s.notificationTime, s.notificationData}) {
        if (info->name == className) return info;
    }
    return nullptr;
}

// The names are compared exactly, including case.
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

// Pairs each record with its key in the table; the record's own _id is written as a member but is
// not used as the key. The entries borrow the strings of data, as the other graphs do.
Value SaveFileSchema::ToGraph(const VxLocalNotification::NotificationTable& data) {
    std::vector<std::pair<std::int32_t, Value>> entries;
    entries.reserve(data.size());
    for (const auto& [id, record] : data) entries.emplace_back(id, GraphWriter::ToValue(record));
    return engine::nrbf::MakeHashtable(std::move(entries));
}

// Needs no root check of its own, because Fields rejects a root that is not an object of this
// class.
template <>
VxNetwork::VersionInfoResult SaveFileSchema::FromDocument<VxNetwork::VersionInfoResult>(engine::nrbf::Document& document) {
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
    // Shared by all entries, so the class's members are looked up once for the table.
    Reader<VxLocalNotification::NotificationData> reader;
    std::size_t nulls = 0;
    for (const auto& [id, value] : root.HashtableEntries()) {
        if (value.IsNull()) {
            ++nulls;
        } else {
            // The key comes from the hash table's entry and is not compared with the _id read from
            // the record.
            records.emplace(id, reader.Read(value));
        }
    }
    if (nulls > 0) engine::log::Warning("the reservation table held {0} empty entries, which were dropped", nulls);
    return records;
}
