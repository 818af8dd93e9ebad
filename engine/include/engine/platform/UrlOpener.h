#pragma once
// Opening an address with the system's handler for its scheme: a web page in the browser, a
// "mailto:" address in the mail program.
#include <string>

namespace engine {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Hands `url` to the handler without waiting for it; false (logged) when it could not be
    // handed over.
    virtual bool OpenURL(const std::string& url) = 0;
};

// Opens `url` with the installed opener (Platform().urlOpener); false, logged as an error,
// when none is installed or it refused.
bool OpenURL(const std::string& url);

}  // namespace engine
