/*
 * Reads the address at each call, so it follows the installed settings.
 */
#include "core/Constants.h"

#include "core/AppSettings.h"

std::string Constants::_mailReceiver() { return AppSettings::Get(AppSettings::kSupportMail); }
