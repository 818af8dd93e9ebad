// TEMPORARY: trivial definitions of the video and song players' declarations, so that the
// catalogue links before the players are built. Deleted when the players land.
#include "call/OrbiPlayerManager.h"
#include "call/VideoPlayerManager.h"

bool VideoPlayerManager::RegisterObserver(Observer*) { return false; }
void VideoPlayerManager::UnregisterObserver(Observer*) {}
void VideoPlayerManager::PlayVideo(const std::string&) {}
void VideoPlayerManager::StopVideo() {}
void VideoPlayerManager::Release() {}

void OrbiPlayerManager::PlayContents(const std::string&, std::function<void(bool)>, std::function<void(bool)>) {}
void OrbiPlayerManager::Release() {}
