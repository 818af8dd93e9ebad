#pragma once
// The save files: whole-file save and load of one object graph (MS-NRBF) under the data
// directory. T is one of VxNetwork::VersionInfoResult, std::vector<VxNetwork::CharacterData>,
// std::vector<VxNetwork::CategoryData> and VxLocalNotification::NotificationTable. Main thread
// only.
#include <optional>
#include <string_view>

namespace SaveFiles {

// Writes `data` to `fileName` ("save/appData", resolved in the data directory), replacing the
// file whole; creates the folder. Throws engine::FileError when it cannot be written (the old
// file then stays as it was).
template <class T>
void SaveData(std::string_view fileName, const T& data);

// Reads `fileName` back. No file: loadSuccess false and nothing. A file that cannot be decoded
// into a T (damaged, truncated, empty, another root type) is logged, moved aside to
// "<name>.corrupt" and answered like a missing one, so start-up goes on. Throws
// engine::FileError when an existing file cannot be read at all.
template <class T>
std::optional<T> LoadData(std::string_view fileName, bool& loadSuccess);

}  // namespace SaveFiles
