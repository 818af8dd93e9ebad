/*
 * Ties each typed record to its recorded class and to the ordered sequence of its member values,
 * so that graph building and stream writing share one description. A writer asks ClassOf for the
 * class and then calls WriteMembers, which calls back into the writer once per member. For nested
 * records and lists the writer comes back here through WriteMembers and WriteElement. The calls
 * pass values without names, so their order and number must match the member lists in
 * SaveFileClasses.cpp.
 */
#pragma once
// How each save-file record is recorded, for any writer `w`: the graph builder behind
// SaveFileSchema::ToGraph, the stream writer behind SaveFileWriter, the latter's size count.
// WriteMembers hands a record's members to the writer in declaration order (SaveFileClasses),
// each through the call for its declared type:
//   w.String(text), w.Int32(n), w.Int64(n), w.Boolean(b), w.Enum(type, n),
//   w.Object(nested record), w.Null() (an absent nested record), w.List(std::vector<E>);
// WriteElement does the same for one element of a list.
#include "catalog/CategoryData.h"
#include "catalog/CharacterData.h"
#include "network/models/VersionInfoResult.h"
#include "persist/NotificationData.h"
#include "persist/SaveFileClasses.h"

#include <optional>
#include <string>

// The class a record is recorded as.
template <class Record>
const engine::nrbf::ClassInfoPtr& ClassOf();
// The primary template has no definition, so using a record without a specialization fails at link
// time instead of recording a wrong class. The references returned point into the static
// SaveFileClasses instance, so callers may keep them.
template <> inline const engine::nrbf::ClassInfoPtr& ClassOf<VxNetwork::Notice>() { return SaveFileClasses::Get().notice; }
template <> inline const engine::nrbf::ClassInfoPtr& ClassOf<VxNetwork::Event>() { return SaveFileClasses::Get().event; }
template <> inline const engine::nrbf::ClassInfoPtr& ClassOf<VxNetwork::Resource>() { return SaveFileClasses::Get().resource; }
template <> inline const engine::nrbf::ClassInfoPtr& ClassOf<VxNetwork::VersionInfoResult>() {
    return SaveFileClasses::Get().versionInfo;
}
template <> inline const engine::nrbf::ClassInfoPtr& ClassOf<VxNetwork::CharacterData>() {
    return SaveFileClasses::Get().character;
}
template <> inline const engine::nrbf::ClassInfoPtr& ClassOf<VxNetwork::CategoryData>() {
    return SaveFileClasses::Get().category;
}
template <> inline const engine::nrbf::ClassInfoPtr& ClassOf<VxLocalNotification::NotificationTime>() {
    return SaveFileClasses::Get().notificationTime;
}
template <> inline const engine::nrbf::ClassInfoPtr& ClassOf<VxLocalNotification::NotificationData>() {
    return SaveFileClasses::Get().notificationData;
}

// The element type of a list of E.
template <class E>
const engine::nrbf::TypePtr& ElementTypeOf();
// These must agree with the WriteElement overload for the same E: the type declared for a list and
// the call made for its items describe the same data.
template <> inline const engine::nrbf::TypePtr& ElementTypeOf<std::string>() { return SaveFileClasses::Get().string; }
template <> inline const engine::nrbf::TypePtr& ElementTypeOf<std::int32_t>() { return SaveFileClasses::Get().int32; }
template <> inline const engine::nrbf::TypePtr& ElementTypeOf<VxLocalNotification::DayOfWeek>() {
    return SaveFileClasses::Get().dayOfWeek;
}
// The element type is taken from the list type already built, so the list and its items share one
// description.
template <> inline const engine::nrbf::TypePtr& ElementTypeOf<VxNetwork::Event>() {
    return SaveFileClasses::Get().eventList->element;
}
template <> inline const engine::nrbf::TypePtr& ElementTypeOf<VxNetwork::CharacterData>() {
    return SaveFileClasses::Get().characterDataRoot->element;
}
template <> inline const engine::nrbf::TypePtr& ElementTypeOf<VxNetwork::CategoryData>() {
    return SaveFileClasses::Get().categoryDataRoot->element;
}

// Overloads for text, numbers and days are more specialized than the Record template below, so
// partial ordering prefers them for an exact type match.
template <class W>
void WriteElement(W& w, const std::string& text) {
    w.String(text);
}
template <class W>
void WriteElement(W& w, std::int32_t number) {
    w.Int32(number);
}
// Goes through Enum rather than Int32 so that the item keeps its enum type; the cast gives the
// number to store.
template <class W>
void WriteElement(W& w, VxLocalNotification::DayOfWeek day) {
    w.Enum(SaveFileClasses::Get().dayOfWeek, static_cast<std::int32_t>(day));
}
// Takes the remaining element types, which must have a ClassOf specialization and a WriteMembers
// overload, since the writer's Object uses both.
template <class W, class Record>
void WriteElement(W& w, const Record& record) {
    w.Object(record);
}

// Makes exactly one call on the writer in either case. Skipping an absent record would shift the
// members after it: without its null, events would land in the place of notice.
template <class W, class Record>
void WriteNested(W& w, const std::optional<Record>& record) {
    if (record) {
        w.Object(*record);
    } else {
        w.Null();
    }
}

template <class W>
void WriteMembers(W& w, const VxNetwork::Notice& notice) {
    w.String(notice.title);
    w.String(notice.message);
}

template <class W>
void WriteMembers(W& w, const VxNetwork::Event& event) {
    w.Int32(event.id);
    w.String(event.title);
    w.String(event.type);
    w.String(event.value);
    w.Int64(event.modified_date);
    w.String(event.image);
}

template <class W>
void WriteMembers(W& w, const VxNetwork::Resource& resource) {
    w.String(resource.file);
    w.String(resource.version);
    w.Int64(resource.modified_data);
}

// Makes twelve calls for the twelve members of versionInfo. The two nested records are optional,
// whereas events is handed over even when empty, so an empty list is recorded as a list and not as
// null.
template <class W>
void WriteMembers(W& w, const VxNetwork::VersionInfoResult& info) {
    w.String(info.lastVer);
    w.String(info.url);
    w.String(info.description);
    w.String(info.force);
    WriteNested(w, info.notice);
    w.List(info.events);
    w.String(info.terms);
    w.String(info.privacy);
    w.String(info.bbs);
    w.String(info.faq);
    WriteNested(w, info.resource);
    w.String(info.dcode);
}

template <class W>
void WriteMembers(W& w, const VxNetwork::CharacterData& character) {
    w.String(character._id);
    w.String(character._name);
    w.String(character._test);
    w.String(character._colorImage);
    w.String(character._grayImage);
    w.String(character._file);
    w.Int64(character._fileVersion);
    w.Boolean(character._needDownload);
    w.Boolean(character._needDownloadContent);
}

template <class W>
void WriteMembers(W& w, const VxNetwork::CategoryData& category) {
    w.String(category._id);
    w.String(category._name);
    // The enum type passed here must be the one declared for _type, because Fields::Enum compares
    // the type's name when reading the member back.
    w.Enum(SaveFileClasses::Get().categoryType, static_cast<std::int32_t>(category._type));
    w.String(category._test);
    w.String(category._colorImage);
    w.String(category._downImage);
    w.List(category._contents);
    w.Boolean(category._needDownload);
}

template <class W>
void WriteMembers(W& w, const VxLocalNotification::NotificationTime& time) {
    w.Boolean(time._amOrPm);
    w.Int32(time._hour);
    w.Int32(time._minute);
}

// Both day lists go through w.List; the vector's element type decides whether the items are
// recorded as Int32 or as DayOfWeek.
template <class W>
void WriteMembers(W& w, const VxLocalNotification::NotificationData& data) {
    w.Int32(data._id);
    w.String(data._contentsId);
    w.String(data._title);
    w.String(data._message);
    w.String(data._ticker);
    w.List(data._dayIds);
    w.List(data._days);
    WriteNested(w, data._time);
    w.Int64(data._createTime);
    w.Boolean(data._isEnable);
}
