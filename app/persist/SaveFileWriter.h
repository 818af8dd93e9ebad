#pragma once
// The bytes of a save file written straight from its typed records: exactly the bytes of
// engine::nrbf::Encode(SaveFileSchema::ToGraph(data)), without building the graph, so saving
// a large catalogue costs one pass over the records.
#include "catalog/CategoryData.h"
#include "catalog/CharacterData.h"
#include "network/models/VersionInfoResult.h"
#include "persist/NotificationData.h"

#include <string>
#include <vector>

class SaveFileWriter {
public:
    static std::string Encode(const VxNetwork::VersionInfoResult& data);
    static std::string Encode(const std::vector<VxNetwork::CharacterData>& data);
    static std::string Encode(const std::vector<VxNetwork::CategoryData>& data);
    static std::string Encode(const VxLocalNotification::NotificationTable& data);
};
