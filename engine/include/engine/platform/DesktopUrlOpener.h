#pragma once
// Opens addresses on the desktop with xdg-open. The program is started directly, without a
// shell, with the address as its one argument, and detached from the application (not waited
// for, and handed none of the application's open files), so a browser or mail program it
// starts may outlive it.
//
// Only "http:", "https:" and "mailto:" addresses are handed over: addresses can come from
// server answers, and other schemes ("file:", desktop entries) could start local programs.
#include "engine/platform/UrlOpener.h"

#include <string>
#include <string_view>

namespace engine {

class DesktopUrlOpener final : public UrlOpener {
public:
    // `program` is looked up in PATH unless it contains a '/'.
    explicit DesktopUrlOpener(std::string program = "xdg-open");

    bool OpenURL(const std::string& url) override;

    // Whether `url` is an address this opener hands over: a well-formed web address (with a
    // host) or a mail address, with no control characters.
    static bool IsOpenable(std::string_view url);

private:
    std::string program_;
};

}  // namespace engine
