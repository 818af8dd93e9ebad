#pragma once
// The benchmark's save-file contents, generated the same way on every run: a catalogue of
// contents and a table of call reservations, with strings of realistic lengths built at run
// time. Both are also written as JSON for the Mono peer, which then stores the same graph.
#include "catalog/CharacterData.h"
#include "persist/NotificationData.h"

#include <filesystem>
#include <vector>

namespace dalbo::bench {

std::vector<VxNetwork::CharacterData> MakeCharacters(int count);
// Every record has three distinct days; ids and day ids are all distinct.
VxLocalNotification::NotificationTable MakeReservations(int count);

// In the JSON form dalbo-savefile and the peer read: members in declaration order.
void WriteJson(const std::vector<VxNetwork::CharacterData>& characters, const std::filesystem::path& path);
void WriteJson(const VxLocalNotification::NotificationTable& table, const std::filesystem::path& path);

}  // namespace dalbo::bench
