/*
 * Builds the older folder paths by plain concatenation, each ending in a slash.
 */
#include "core/OldConstants.h"

#include "engine/platform/Platform.h"

std::string OldConstants::GetRootPath() { return engine::Platform().persistentDataPath.string() + "/dalbo/"; }

std::string OldConstants::GetDalboPath() { return GetRootPath() + DALBO_FOLDER; }
