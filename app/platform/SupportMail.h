#pragma once
// The support mail: a message to the support address opened in the device's mail program.
#include <string>
#include <string_view>

namespace SupportMail {

// Opens the support mail (setting "support.mail") in the mail program, with the fixed subject
// and a body that carries the device model, the system version, the application version and
// the user code of the last version answer.
void SendEmail();
// Percent-encodes every byte of `url` but letters, digits and "-._~" (engine::net::
// EscapeComponent): a space is "%20", never "+", which mail programs read literally.
std::string SetEscapeURL(std::string_view url);

}  // namespace SupportMail
