/*
 * Builds the immutable class and type descriptions that the save-file code shares. The constructor
 * makes the primitive and enum types first, then the classes whose members use them, then the
 * types of the file roots. A class that nests another refers to it through ClassType, so the
 * nested class must be built first. A member's position in its class is also the index by which
 * the readers in SaveFileSchema.cpp fetch it and the place of its call in WriteMembers, so the
 * three must change together.
 */
#include "persist/SaveFileClasses.h"

#include "persist/SaveFileSchema.h"

using engine::nrbf::ClassInfo;
using engine::nrbf::ClassInfoPtr;
using engine::nrbf::PrimitiveType;
using engine::nrbf::Type;
using engine::nrbf::TypePtr;

namespace {

std::string Library() { return std::string(SaveFileSchema::kLibraryName); }

// The info is shared and const, so one instance can be handed out by pointer without a holder
// changing it.
ClassInfoPtr Class(const char* name, std::vector<engine::nrbf::MemberInfo> members) {
    return std::make_shared<const ClassInfo>(ClassInfo{name, Library(), std::move(members)});
}

// Reads through info, so a class that has not been assigned yet would mean a null dereference
// here.
TypePtr ClassType(const ClassInfoPtr& info) { return Type::Class(info->name, info->library); }

}  // namespace

SaveFileClasses::SaveFileClasses()
    : string(Type::String()),
      boolean(Type::Primitive(PrimitiveType::Boolean)),
      int32(Type::Primitive(PrimitiveType::Int32)),
      int64(Type::Primitive(PrimitiveType::Int64)),
      categoryType(Type::Enum("VxNetwork.CategoryType", Library())),
      dayOfWeek(Type::Enum("System.DayOfWeek")) {
    notice = Class("VxNetwork.Notice", {{"title", string}, {"message", string}});
    event = Class("VxNetwork.Event", {{"id", int32}, {"title", string}, {"type", string}, {"value", string},
                                      {"modified_date", int64}, {"image", string}});
    // The member is spelled modified_data here but modified_date in Event; readers look members up
    // by these spellings.
    resource = Class("VxNetwork.Resource", {{"file", string}, {"version", string}, {"modified_data", int64}});
    // Kept as a field of its own because ElementTypeOf<VxNetwork::Event> takes its element type
    // from it.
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
    // Only the value type is named here; the keys are the std::int32_t ids that ToGraph pairs with
    // the records.
    notificationRoot = Type::Hashtable(ClassType(notificationData));
}
