#pragma once
// The support mail: a message to the support address opened in the device's mail program.
#include <string>
#include <string_view>

namespace SupportMail {

// Opens the support mail (setting "support.mail") in the mail program, with the fixed subject
// and a body that carries the device model, the system version, the application version and
// the user code of the last version answer.
void SendEmail();
// Percent-encodes `url` as for a URL query (UTF-8 bytes), a space as "%20".
std::string SetEscapeURL(std::string_view url);

}  // namespace SupportMail
