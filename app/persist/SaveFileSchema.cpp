#include "persist/SaveFileSchema.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <array>

using engine::nrbf::ClassInfo;
using engine::nrbf::ClassInfoPtr;
using engine::nrbf::EnumValue;
using engine::nrbf::PrimitiveType;
using engine::nrbf::Type;
using engine::nrbf::TypePtr;
using engine::nrbf::Value;

namespace {

struct Schemas {
    TypePtr string = Type::String();
    TypePtr boolean = Type::Primitive(PrimitiveType::Boolean);
    TypePtr int32 = Type::Primitive(PrimitiveType::Int32);
    TypePtr int64 = Type::Primitive(PrimitiveType::Int64);
    TypePtr categoryType;
    TypePtr dayOfWeek = Type::Enum("System.DayOfWeek");

    ClassInfoPtr notice, event, resource, versionInfo, character, category, notificationTime, notificationData;
    TypePtr eventList;
    TypePtr appDataRoot, characterDataRoot, categoryDataRoot, notificationRoot;

    static std::string Library() { return std::string(SaveFileSchema::kLibraryName); }

    static ClassInfoPtr Class(const char* name, std::vector<engine::nrbf::MemberInfo> members) {
        return std::make_shared<const ClassInfo>(ClassInfo{name, Library(), std::move(members)});
    }
    static TypePtr ClassType(const ClassInfoPtr& info) { return Type::Class(info->name, info->library); }

    Schemas() {
        categoryType = Type::Enum("VxNetwork.CategoryType", Library());
        notice = Class("VxNetwork.Notice", {{"title", string}, {"message", string}});
        event = Class("VxNetwork.Event", {{"id", int32}, {"title", string}, {"type", string}, {"value", string},
                                          {"modified_date", int64}, {"image", string}});
        resource = Class("VxNetwork.Resource", {{"file", string}, {"version", string}, {"modified_data", int64}});
        eventList = Type::List(ClassType(event));
        versionInfo = Class("VxNetwork.VersionInfoResult",
                            {{"lastVer", string}, {"url", string}, {"description", string}, {"force", string},
                             {"notice", ClassType(notice)}, {"events", eventList},
                             {"terms", string}, {"privacy", string}, {"bbs", string}, {"faq", string},
                             {"resource", ClassType(resource)}, {"dcode", string}});
        character = Class("VxNetwork.CharacterData",
                          {{"_id", string}, {"_name", string}, {"_test", string}, {"_colorImage", string},
                           {"_grayImage", string}, {"_file", string}, {"_fileVersion", int64},
                           {"_needDownload", boolean}, {"_needDownloadContent", boolean}});
        category = Class("VxNetwork.CategoryData",
                         {{"_id", string}, {"_name", string}, {"_type", categoryType}, {"_test", string},
                          {"_colorImage", string}, {"_downImage", string}, {"_contents", Type::List(string)},
                          {"_needDownload", boolean}});
        notificationTime = Class("VxLocalNotification.NotificationTime",
                                 {{"_amOrPm", boolean}, {"_hour", int32}, {"_minute", int32}});
        notificationData = Class("VxLocalNotification.NotificationData",
                                 {{"_id", int32}, {"_contentsId", string}, {"_title", string}, {"_message", string},
                                  {"_ticker", string}, {"_dayIds", Type::List(int32)}, {"_days", Type::List(dayOfWeek)},
                                  {"_time", ClassType(notificationTime)}, {"_createTime", int64},
                                  {"_isEnable", boolean}});
        appDataRoot = ClassType(versionInfo);
        characterDataRoot = Type::List(ClassType(character));
        categoryDataRoot = Type::List(ClassType(category));
        notificationRoot = Type::Hashtable(ClassType(notificationData));
    }
};

const Schemas& S() {
    static const Schemas schemas;
    return schemas;
}

// --- typed records to graph ----------------------------------------------------------------

engine::nrbf::Object& NewObject(Value& holder, const ClassInfoPtr& info) {
    holder = engine::nrbf::MakeObject(info);
    return *std::get<std::unique_ptr<engine::nrbf::Object>>(holder);
}

Value Write(const VxNetwork::Notice& notice) {
    Value value;
    auto& object = NewObject(value, S().notice);
    object.members[0] = notice.title;
    object.members[1] = notice.message;
    return value;
}

Value Write(const VxNetwork::Event& event) {
    Value value;
    auto& object = NewObject(value, S().event);
    object.members[0] = event.id;
    object.members[1] = event.title;
    object.members[2] = event.type;
    object.members[3] = event.value;
    object.members[4] = event.modified_date;
    object.members[5] = event.image;
    return value;
}

Value Write(const VxNetwork::Resource& resource) {
    Value value;
    auto& object = NewObject(value, S().resource);
    object.members[0] = resource.file;
    object.members[1] = resource.version;
    object.members[2] = resource.modified_data;
    return value;
}

Value Write(const VxNetwork::CharacterData& character) {
    Value value;
    auto& object = NewObject(value, S().character);
    object.members[0] = character._id;
    object.members[1] = character._name;
    object.members[2] = character._test;
    object.members[3] = character._colorImage;
    object.members[4] = character._grayImage;
    object.members[5] = character._file;
    object.members[6] = character._fileVersion;
    object.members[7] = character._needDownload;
    object.members[8] = character._needDownloadContent;
    return value;
}

Value Write(const VxNetwork::CategoryData& category) {
    std::vector<Value> contents(category._contents.begin(), category._contents.end());
    Value value;
    auto& object = NewObject(value, S().category);
    object.members[0] = category._id;
    object.members[1] = category._name;
    object.members[2] = EnumValue{S().categoryType, static_cast<std::int32_t>(category._type)};
    object.members[3] = category._test;
    object.members[4] = category._colorImage;
    object.members[5] = category._downImage;
    object.members[6] = engine::nrbf::MakeList(S().string, std::move(contents));
    object.members[7] = category._needDownload;
    return value;
}

Value Write(const VxLocalNotification::NotificationTime& time) {
    Value value;
    auto& object = NewObject(value, S().notificationTime);
    object.members[0] = time._amOrPm;
    object.members[1] = time._hour;
    object.members[2] = time._minute;
    return value;
}

Value Write(const VxLocalNotification::NotificationData& data) {
    std::vector<Value> dayIds(data._dayIds.begin(), data._dayIds.end());
    std::vector<Value> days;
    days.reserve(data._days.size());
    for (VxLocalNotification::DayOfWeek day : data._days) {
        days.emplace_back(EnumValue{S().dayOfWeek, static_cast<std::int32_t>(day)});
    }
    Value value;
    auto& object = NewObject(value, S().notificationData);
    object.members[0] = data._id;
    object.members[1] = data._contentsId;
    object.members[2] = data._title;
    object.members[3] = data._message;
    object.members[4] = data._ticker;
    object.members[5] = engine::nrbf::MakeList(S().int32, std::move(dayIds));
    object.members[6] = engine::nrbf::MakeList(S().dayOfWeek, std::move(days));
    if (data._time) object.members[7] = Write(*data._time);
    object.members[8] = data._createTime;
    object.members[9] = data._isEnable;
    return value;
}

Value Write(const VxNetwork::VersionInfoResult& info) {
    std::vector<Value> events;
    events.reserve(info.events.size());
    for (const VxNetwork::Event& event : info.events) events.push_back(Write(event));
    Value value;
    auto& object = NewObject(value, S().versionInfo);
    object.members[0] = info.lastVer;
    object.members[1] = info.url;
    object.members[2] = info.description;
    object.members[3] = info.force;
    if (info.notice) object.members[4] = Write(*info.notice);
    object.members[5] = engine::nrbf::MakeList(S().eventList->element, std::move(events));
    object.members[6] = info.terms;
    object.members[7] = info.privacy;
    object.members[8] = info.bbs;
    object.members[9] = info.faq;
    if (info.resource) object.members[10] = Write(*info.resource);
    object.members[11] = info.dcode;
    return value;
}

template <class Record>
Value WriteList(const TypePtr& listType, const std::vector<Record>& records) {
    std::vector<Value> items;
    items.reserve(records.size());
    for (const Record& record : records) items.push_back(Write(record));
    return engine::nrbf::MakeList(listType->element, std::move(items));
}

// --- graph to typed records ----------------------------------------------------------------

[[noreturn]] void Mismatch(const std::string& what) { throw SchemaMismatch(what); }

// An object of one of the save-file classes, its members looked up by the schema's names.
class Fields {
public:
    Fields(engine::nrbf::Object& object, const ClassInfo& schema, std::vector<int>& slots,
           const ClassInfo*& resolvedFor)
        : object_(object), schema_(schema), slots_(slots) {
        const ClassInfo& actual = *object.classInfo;
        if (actual.name != schema.name) Mismatch(fmt::format("expected a {0}, found a {1}", schema.name, actual.name));
        if (resolvedFor == &actual) return;
        // Objects decoded from one stream share their class, so the lookup runs once per class.
        slots_.assign(schema.members.size(), -1);
        for (std::size_t i = 0; i < schema.members.size(); ++i) {
            slots_[i] = actual.Find(schema.members[i].name);
            if (slots_[i] < 0) Mismatch(fmt::format("{0} has no member {1}", schema.name, schema.members[i].name));
        }
        resolvedFor = &actual;
    }

    std::string String(std::size_t i) {
        Value& value = At(i);
        if (engine::nrbf::IsNull(value)) return {};
        if (auto* text = std::get_if<std::string>(&value)) return std::move(*text);
        Wrong(i, "a String");
    }

    bool Boolean(std::size_t i) {
        if (const auto* flag = std::get_if<bool>(&At(i))) return *flag;
        Wrong(i, "a Boolean");
    }

    std::int32_t Int32(std::size_t i) {
        if (const auto* number = std::get_if<std::int32_t>(&At(i))) return *number;
        Wrong(i, "an Int32");
    }

    std::int64_t Int64(std::size_t i) {
        const Value& value = At(i);
        if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
        if (const auto* number = std::get_if<std::int32_t>(&value)) return *number;
        Wrong(i, "an Int64");
    }

    // An enum member; a plain Int32 is taken too (other writers may store the number).
    std::int32_t Enum(std::size_t i) {
        const Value& value = At(i);
        const std::string& expected = schema_.members[i].type->name;
        if (const auto* boxed = std::get_if<EnumValue>(&value); boxed && boxed->type && boxed->type->name == expected) {
            return boxed->value;
        }
        if (const auto* number = std::get_if<std::int32_t>(&value)) return *number;
        Wrong(i, "a " + expected);
    }

    // A list member's elements; a null list has none.
    std::vector<Value>* List(std::size_t i) {
        Value& value = At(i);
        if (engine::nrbf::IsNull(value)) return nullptr;
        if (auto* list = std::get_if<std::unique_ptr<engine::nrbf::List>>(&value)) return &(*list)->items;
        Wrong(i, "a List");
    }

    // A nested record member; null when absent.
    engine::nrbf::Object* Nested(std::size_t i) {
        Value& value = At(i);
        if (engine::nrbf::IsNull(value)) return nullptr;
        if (auto* object = std::get_if<std::unique_ptr<engine::nrbf::Object>>(&value)) return object->get();
        Wrong(i, "a " + schema_.members[i].type->name);
    }

private:
    Value& At(std::size_t i) { return object_.members[static_cast<std::size_t>(slots_[i])]; }

    [[noreturn]] void Wrong(std::size_t i, const std::string& expected) {
        Mismatch(fmt::format("{0}.{1} holds {2}, not {3}", schema_.name, schema_.members[i].name,
                             engine::nrbf::DescribeValue(At(i)), expected));
    }

    engine::nrbf::Object& object_;
    const ClassInfo& schema_;
    std::vector<int>& slots_;
};

engine::nrbf::Object& AsObject(Value& value, const std::string& expected) {
    if (auto* object = std::get_if<std::unique_ptr<engine::nrbf::Object>>(&value)) return **object;
    Mismatch(fmt::format("expected a {0}, found {1}", expected, engine::nrbf::DescribeValue(value)));
}

// Reads records of one class, remembering the member lookup of the class last seen.
template <class Record>
class Reader {
public:
    Record Read(engine::nrbf::Object& object);

private:
    std::vector<int> slots_;
    const ClassInfo* resolvedFor_ = nullptr;
};

std::vector<std::string> ReadStrings(std::vector<Value>* items, const char* where) {
    std::vector<std::string> strings;
    if (!items) return strings;
    strings.reserve(items->size());
    for (Value& item : *items) {
        if (engine::nrbf::IsNull(item)) {
            strings.emplace_back();
        } else if (auto* text = std::get_if<std::string>(&item)) {
            strings.push_back(std::move(*text));
        } else {
            Mismatch(fmt::format("{0} holds {1}, not a String", where, engine::nrbf::DescribeValue(item)));
        }
    }
    return strings;
}

// The objects of a list, null elements dropped.
template <class Record>
std::vector<Record> ReadRecords(std::vector<Value>* items, const ClassInfo& schema, const char* where) {
    std::vector<Record> records;
    if (!items) return records;
    records.reserve(items->size());
    Reader<Record> reader;
    std::size_t nulls = 0;
    for (Value& item : *items) {
        if (engine::nrbf::IsNull(item)) {
            ++nulls;
            continue;
        }
        records.push_back(reader.Read(AsObject(item, schema.name)));
    }
    if (nulls > 0) engine::log::Warning("{0} held {1} empty entries, which were dropped", where, nulls);
    return records;
}

template <>
VxNetwork::Notice Reader<VxNetwork::Notice>::Read(engine::nrbf::Object& object) {
    Fields fields(object, *S().notice, slots_, resolvedFor_);
    VxNetwork::Notice notice;
    notice.title = fields.String(0);
    notice.message = fields.String(1);
    return notice;
}

template <>
VxNetwork::Event Reader<VxNetwork::Event>::Read(engine::nrbf::Object& object) {
    Fields fields(object, *S().event, slots_, resolvedFor_);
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
VxNetwork::Resource Reader<VxNetwork::Resource>::Read(engine::nrbf::Object& object) {
    Fields fields(object, *S().resource, slots_, resolvedFor_);
    VxNetwork::Resource resource;
    resource.file = fields.String(0);
    resource.version = fields.String(1);
    resource.modified_data = fields.Int64(2);
    return resource;
}

template <>
VxNetwork::VersionInfoResult Reader<VxNetwork::VersionInfoResult>::Read(engine::nrbf::Object& object) {
    Fields fields(object, *S().versionInfo, slots_, resolvedFor_);
    VxNetwork::VersionInfoResult info;
    info.lastVer = fields.String(0);
    info.url = fields.String(1);
    info.description = fields.String(2);
    info.force = fields.String(3);
    if (engine::nrbf::Object* notice = fields.Nested(4)) info.notice = Reader<VxNetwork::Notice>().Read(*notice);
    info.events = ReadRecords<VxNetwork::Event>(fields.List(5), *S().event, "VxNetwork.VersionInfoResult.events");
    info.terms = fields.String(6);
    info.privacy = fields.String(7);
    info.bbs = fields.String(8);
    info.faq = fields.String(9);
    if (engine::nrbf::Object* resource = fields.Nested(10)) info.resource = Reader<VxNetwork::Resource>().Read(*resource);
    info.dcode = fields.String(11);
    return info;
}

template <>
VxNetwork::CharacterData Reader<VxNetwork::CharacterData>::Read(engine::nrbf::Object& object) {
    Fields fields(object, *S().character, slots_, resolvedFor_);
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
VxNetwork::CategoryData Reader<VxNetwork::CategoryData>::Read(engine::nrbf::Object& object) {
    Fields fields(object, *S().category, slots_, resolvedFor_);
    VxNetwork::CategoryData category;
    category._id = fields.String(0);
    category._name = fields.String(1);
    category._type = static_cast<VxNetwork::CategoryType>(fields.Enum(2));
    category._test = fields.String(3);
    category._colorImage = fields.String(4);
    category._downImage = fields.String(5);
    category._contents = ReadStrings(fields.List(6), "VxNetwork.CategoryData._contents");
    category._needDownload = fields.Boolean(7);
    return category;
}

template <>
VxLocalNotification::NotificationTime Reader<VxLocalNotification::NotificationTime>::Read(engine::nrbf::Object& object) {
    Fields fields(object, *S().notificationTime, slots_, resolvedFor_);
    return VxLocalNotification::NotificationTime(fields.Boolean(0), fields.Int32(1), fields.Int32(2));
}

template <>
VxLocalNotification::NotificationData Reader<VxLocalNotification::NotificationData>::Read(engine::nrbf::Object& object) {
    Fields fields(object, *S().notificationData, slots_, resolvedFor_);
    VxLocalNotification::NotificationData data;
    data._id = fields.Int32(0);
    data._contentsId = fields.String(1);
    data._title = fields.String(2);
    data._message = fields.String(3);
    data._ticker = fields.String(4);
    if (std::vector<Value>* dayIds = fields.List(5)) {
        for (const Value& item : *dayIds) {
            const auto* id = std::get_if<std::int32_t>(&item);
            if (!id) Mismatch("VxLocalNotification.NotificationData._dayIds holds " + engine::nrbf::DescribeValue(item));
            data._dayIds.push_back(*id);
        }
    }
    if (std::vector<Value>* days = fields.List(6)) {
        for (const Value& item : *days) {
            const auto* boxed = std::get_if<EnumValue>(&item);
            const auto* number = std::get_if<std::int32_t>(&item);
            if (!boxed && !number) {
                Mismatch("VxLocalNotification.NotificationData._days holds " + engine::nrbf::DescribeValue(item));
            }
            data._days.push_back(static_cast<VxLocalNotification::DayOfWeek>(boxed ? boxed->value : *number));
        }
    }
    if (engine::nrbf::Object* time = fields.Nested(7)) {
        data._time = Reader<VxLocalNotification::NotificationTime>().Read(*time);
    }
    data._createTime = fields.Int64(8);
    data._isEnable = fields.Boolean(9);
    return data;
}

std::vector<Value>& RootList(Value& root, const ClassInfo& element) {
    auto* list = std::get_if<std::unique_ptr<engine::nrbf::List>>(&root);
    if (!list) Mismatch(fmt::format("expected a list of {0}, found {1}", element.name, engine::nrbf::DescribeValue(root)));
    const TypePtr& type = (*list)->element;
    if (!type || type->name != element.name) {
        Mismatch(fmt::format("expected a list of {0}, found a list of {1}", element.name,
                             type ? engine::nrbf::DescribeType(*type) : std::string("?")));
    }
    return (*list)->items;
}

}  // namespace

engine::nrbf::ClassInfoPtr SaveFileSchema::FindClass(std::string_view className) {
    const Schemas& s = S();
    for (const ClassInfoPtr& info : {s.notice, s.event, s.resource, s.versionInfo, s.character, s.category,
                                     s.notificationTime, s.notificationData}) {
        if (info->name == className) return info;
    }
    return nullptr;
}

engine::nrbf::TypePtr SaveFileSchema::RootType(std::string_view rootName) {
    const Schemas& s = S();
    if (rootName == "appData") return s.appDataRoot;
    if (rootName == "notification") return s.notificationRoot;
    if (rootName == "characterData") return s.characterDataRoot;
    if (rootName == "categoryData") return s.categoryDataRoot;
    return nullptr;
}

Value SaveFileSchema::ToGraph(const VxNetwork::VersionInfoResult& data) { return Write(data); }

Value SaveFileSchema::ToGraph(const std::vector<VxNetwork::CharacterData>& data) {
    return WriteList(S().characterDataRoot, data);
}

Value SaveFileSchema::ToGraph(const std::vector<VxNetwork::CategoryData>& data) {
    return WriteList(S().categoryDataRoot, data);
}

Value SaveFileSchema::ToGraph(const VxLocalNotification::NotificationTable& data) {
    std::vector<std::pair<std::int32_t, Value>> entries;
    entries.reserve(data.size());
    for (const auto& [id, record] : data) entries.emplace_back(id, Write(record));
    return engine::nrbf::MakeHashtable(std::move(entries));
}

template <>
VxNetwork::VersionInfoResult SaveFileSchema::FromGraph<VxNetwork::VersionInfoResult>(Value& root) {
    return Reader<VxNetwork::VersionInfoResult>().Read(AsObject(root, S().versionInfo->name));
}

template <>
std::vector<VxNetwork::CharacterData> SaveFileSchema::FromGraph<std::vector<VxNetwork::CharacterData>>(Value& root) {
    return ReadRecords<VxNetwork::CharacterData>(&RootList(root, *S().character), *S().character, "the content list");
}

template <>
std::vector<VxNetwork::CategoryData> SaveFileSchema::FromGraph<std::vector<VxNetwork::CategoryData>>(Value& root) {
    return ReadRecords<VxNetwork::CategoryData>(&RootList(root, *S().category), *S().category, "the category list");
}

template <>
VxLocalNotification::NotificationTable SaveFileSchema::FromGraph<VxLocalNotification::NotificationTable>(Value& root) {
    auto* table = std::get_if<std::unique_ptr<engine::nrbf::Hashtable>>(&root);
    if (!table) Mismatch("expected a hash table of reservations, found " + engine::nrbf::DescribeValue(root));
    VxLocalNotification::NotificationTable records;
    Reader<VxLocalNotification::NotificationData> reader;
    std::size_t nulls = 0;
    for (auto& [id, value] : (*table)->entries) {
        if (engine::nrbf::IsNull(value)) {
            ++nulls;
            continue;
        }
        records.emplace(id, reader.Read(AsObject(value, S().notificationData->name)));
    }
    if (nulls > 0) engine::log::Warning("the reservation table held {0} empty entries, which were dropped", nulls);
    return records;
}
