/*
 * Formats the parts without padding, so 2, 3, 0 gives "2.3.0".
 */
#include "core/AppVersion.h"

#include <fmt/format.h>

std::string AppVersion::VersionName() const { return fmt::format("{0}.{1}.{2}", _major, _minor, _patch); }
