/*
 * Copies the identifier at construction, so settings installed later do not change an existing
 * object.
 */
#include "core/AppConfigInfo.h"

#include "core/AppSettings.h"

AppConfigInfo::AppConfigInfo() : _bundleName(AppSettings::Get(AppSettings::kAppIdentifier)) {}
