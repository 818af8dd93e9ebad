#pragma once
// How each save-file record is recorded: its members once, in declaration order
// (SaveFileClasses), for writing and for reading alike. VisitMembers hands a record's members to
// a visitor `v` as references, const when writing, each through the call for its declared type:
//   v.String(text), v.Int32(n), v.Int64(n), v.Boolean(b), v.Enum(type, e) (an enum member),
//   v.List(std::vector<E>), and VisitNested(v, std::optional<Record>) for a nested record.
// Writers (the graph builder behind SaveFileSchema::ToGraph, the stream writer behind
// SaveFileWriter) also take v.Object(record) and v.Null(), which VisitNested and WriteElement use;
// WriteElement hands them one element of a list. The reader behind SaveFileSchema::FromDocument
// takes the same calls with references to fill, and v.Nested(optional) for a nested record.
#include "catalog/CategoryData.h"
#include "catalog/CharacterData.h"
#include "network/models/VersionInfoResult.h"
#include "persist/NotificationData.h"
#include "persist/SaveFileClasses.h"

#include <concepts>
#include <optional>
#include <string>
#include <type_traits>

// R is the record T, const (to write it) or not (to read into it).
template <class R, class T>
concept RecordOf = std::same_as<std::remove_const_t<R>, T>;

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

template <class W>
void WriteElement(W& w, const std::string& text) {
    w.String(text);
}
template <class W>
void WriteElement(W& w, std::int32_t number) {
    w.Int32(number);
}
template <class W>
void WriteElement(W& w, VxLocalNotification::DayOfWeek day) {
    w.Enum(SaveFileClasses::Get().dayOfWeek, day);
}
template <class W, class Record>
void WriteElement(W& w, const Record& record) {
    w.Object(record);
}

// Writes a nested record, null when absent.
template <class W, class Record>
void VisitNested(W& w, const std::optional<Record>& record) {
    if (record) {
        w.Object(*record);
    } else {
        w.Null();
    }
}
// Reads one.
template <class V, class Record>
void VisitNested(V& v, std::optional<Record>& record) {
    v.Nested(record);
}

template <class V, RecordOf<VxNetwork::Notice> R>
void VisitMembers(V& v, R& notice) {
    v.String(notice.title);
    v.String(notice.message);
}

template <class V, RecordOf<VxNetwork::Event> R>
void VisitMembers(V& v, R& event) {
    v.Int32(event.id);
    v.String(event.title);
    v.String(event.type);
    v.String(event.value);
    v.Int64(event.modified_date);
    v.String(event.image);
}

template <class V, RecordOf<VxNetwork::Resource> R>
void VisitMembers(V& v, R& resource) {
    v.String(resource.file);
    v.String(resource.version);
    v.Int64(resource.modified_data);
}

template <class V, RecordOf<VxNetwork::VersionInfoResult> R>
void VisitMembers(V& v, R& info) {
    v.String(info.lastVer);
    v.String(info.url);
    v.String(info.description);
    v.String(info.force);
    VisitNested(v, info.notice);
    v.List(info.events);
    v.String(info.terms);
    v.String(info.privacy);
    v.String(info.bbs);
    v.String(info.faq);
    VisitNested(v, info.resource);
    v.String(info.dcode);
}

template <class V, RecordOf<VxNetwork::CharacterData> R>
void VisitMembers(V& v, R& character) {
    v.String(character._id);
    v.String(character._name);
    v.String(character._test);
    v.String(character._colorImage);
    v.String(character._grayImage);
    v.String(character._file);
    v.Int64(character._fileVersion);
    v.Boolean(character._needDownload);
    v.Boolean(character._needDownloadContent);
}

template <class V, RecordOf<VxNetwork::CategoryData> R>
void VisitMembers(V& v, R& category) {
    v.String(category._id);
    v.String(category._name);
    v.Enum(SaveFileClasses::Get().categoryType, category._type);
    v.String(category._test);
    v.String(category._colorImage);
    v.String(category._downImage);
    v.List(category._contents);
    v.Boolean(category._needDownload);
}

template <class V, RecordOf<VxLocalNotification::NotificationTime> R>
void VisitMembers(V& v, R& time) {
    v.Boolean(time._amOrPm);
    v.Int32(time._hour);
    v.Int32(time._minute);
}

template <class V, RecordOf<VxLocalNotification::NotificationData> R>
void VisitMembers(V& v, R& data) {
    v.Int32(data._id);
    v.String(data._contentsId);
    v.String(data._title);
    v.String(data._message);
    v.String(data._ticker);
    v.List(data._dayIds);
    v.List(data._days);
    VisitNested(v, data._time);
    v.Int64(data._createTime);
    v.Boolean(data._isEnable);
}
