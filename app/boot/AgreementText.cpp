#include "boot/AgreementText.h"

std::string UnescapeAgreementText(std::string_view body) {
    std::string text;
    text.reserve(body.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\\' && i + 1 < body.size()) {
            const char next = body[i + 1];
            const char replaced = next == 'r' ? '\r' : next == 'n' ? '\n' : next == 't' ? '\t' : '\0';
            if (replaced) {
                text += replaced;
                ++i;
                continue;
            }
        }
        text += body[i];
    }
    return text;
}
