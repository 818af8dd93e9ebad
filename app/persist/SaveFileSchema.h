#pragma once
// The save files' classes looked up by name (they are defined in SaveFileClasses.h), and the
// mapping between the typed records and their MS-NRBF graphs. Saving writes the records
// straight to the file (SaveFileWriter); the graphs serve loading, tools and tests.
#include "catalog/CategoryData.h"
#include "catalog/CharacterData.h"
#include "engine/nrbf/Document.h"
#include "engine/nrbf/Graph.h"
#include "network/models/VersionInfoResult.h"
#include "persist/NotificationData.h"

#include <stdexcept>
#include <string_view>
#include <vector>

// A decoded graph that is not the record the caller asked for.
class SchemaMismatch : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SaveFileSchema {
public:
    // The library under which the application's classes are recorded. Other serializers find
    // the classes by it, so it never changes.
    static constexpr std::string_view kLibraryName =
        "DalboPhone, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    // A class of the save files by its name ("VxNetwork.Event"); null for any other name.
    static engine::nrbf::ClassInfoPtr FindClass(std::string_view className);
    // The root type of a save file by its short name ("appData", "notification",
    // "characterData", "categoryData"); null for any other name.
    static engine::nrbf::TypePtr RootType(std::string_view rootName);

    // Strings are written as strings, lists as lists, an absent nested record as null. The
    // graph borrows the records' strings: `data` must outlive it.
    static engine::nrbf::Value ToGraph(const VxNetwork::VersionInfoResult& data);
    static engine::nrbf::Value ToGraph(const std::vector<VxNetwork::CharacterData>& data);
    static engine::nrbf::Value ToGraph(const std::vector<VxNetwork::CategoryData>& data);
    static engine::nrbf::Value ToGraph(const VxLocalNotification::NotificationTable& data);

    // The typed root of a parsed stream, for T one of the four root types above. Members are
    // found by name; a null string reads as "", a null list as empty, a null nested record as
    // absent; null elements of a list or table are dropped (with a warning). Throws
    // SchemaMismatch when the stream holds another record, engine::nrbf::FormatError when
    // reading finds it damaged.
    template <class T>
    static T FromDocument(engine::nrbf::Document& document);
};
