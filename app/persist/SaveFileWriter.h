#pragma once
// The bytes of a save file written straight from its typed records: exactly the bytes of
// engine::nrbf::Encode(SaveFileSchema::ToGraph(data)), without building the graph, handed to
// `sink` slice by slice as they are written, so that saving a large catalogue costs one pass
// over the records and no buffer of the file's size.
#include "catalog/CategoryData.h"
#include "engine/nrbf/StreamWriter.h"
#include "catalog/CharacterData.h"
#include "network/models/VersionInfoResult.h"
#include "persist/NotificationData.h"

#include <vector>

class SaveFileWriter {
public:
    static void Write(const VxNetwork::VersionInfoResult& data, const engine::nrbf::ByteSink& sink);
    static void Write(const std::vector<VxNetwork::CharacterData>& data, const engine::nrbf::ByteSink& sink);
    static void Write(const std::vector<VxNetwork::CategoryData>& data, const engine::nrbf::ByteSink& sink);
    static void Write(const VxLocalNotification::NotificationTable& data, const engine::nrbf::ByteSink& sink);
};
