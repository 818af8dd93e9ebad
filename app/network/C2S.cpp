/*
 * Turns protocol ids into text, by name where the switch knows one and otherwise by number.
 */
#include "network/C2S.h"

namespace VxNetwork {

std::string ToString(C2S seqId) {
    switch (seqId) {
        case C2S::C_NONE: return "C_NONE";
        case C2S::C_AGREEMENT: return "C_AGREEMENT";
        case C2S::C_PRIVACY: return "C_PRIVACY";
        case C2S::C_APPVERSION: return "C_APPVERSION";
        case C2S::C_CONTENTS: return "C_CONTENTS";
        case C2S::C_CONTENTS_DOWNLOAD: return "C_CONTENTS_DOWNLOAD";
        case C2S::C_CONTENTS_RECOVERY_DOWNLOAD: return "C_CONTENTS_RECOVERY_DOWNLOAD";
        case C2S::C_SONGS: return "C_SONGS";
        case C2S::C_SONGS_DOWNLOAD: return "C_SONGS_DOWNLOAD";
        case C2S::C_THUMB_DOWNLOAD: return "C_THUMB_DOWNLOAD";
        case C2S::C_RESOURCE_DOWNLOAD: return "C_RESOURCE_DOWNLOAD";
        case C2S::MAX_: return "__MAX__";
    }
    // Reached by values without a case, since the switch has no default: 9 gives "9" and
    // kNoProtocolId gives "4294967295".
    return std::to_string(static_cast<std::uint32_t>(seqId));
}

}  // namespace VxNetwork
