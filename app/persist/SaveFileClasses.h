#pragma once
// The classes of the save files as their MS-NRBF graphs record them: class names, member names
// and member types in declaration order, exactly as the records spell them. Built once; read
// by the graph mapping (SaveFileSchema) and by the stream writer (SaveFileWriter).
#include "engine/nrbf/Graph.h"

struct SaveFileClasses {
    engine::nrbf::TypePtr string, boolean, int32, int64;
    engine::nrbf::TypePtr categoryType;  // the enum VxNetwork.CategoryType
    engine::nrbf::TypePtr dayOfWeek;

    engine::nrbf::ClassInfoPtr notice, event, resource, versionInfo, character, category, notificationTime,
        notificationData;
    engine::nrbf::TypePtr eventList;
    engine::nrbf::TypePtr appDataRoot, characterDataRoot, categoryDataRoot, notificationRoot;

    static const SaveFileClasses& Get();

private:
    SaveFileClasses();
};

inline const SaveFileClasses& SaveFileClasses::Get() {
    static const SaveFileClasses classes;
    return classes;
}
