#pragma once
// Protocol ids of the server conversation. A request's seqId is one of these; it selects the
// response handler and tells observers which request a response answers.
#include <cstdint>
#include <string>

namespace VxNetwork {

enum class C2S : std::uint32_t {
    C_NONE = 0,
    C_AGREEMENT = 1,
    C_PRIVACY = 2,
    C_APPVERSION = 3,
    C_CONTENTS = 4,
    C_CONTENTS_DOWNLOAD = 5,
    C_CONTENTS_RECOVERY_DOWNLOAD = 6,
    C_SONGS = 7,
    C_SONGS_DOWNLOAD = 8,
    // 9 to 14 are unassigned.
    C_THUMB_DOWNLOAD = 15,
    C_RESOURCE_DOWNLOAD = 16,
    MAX_ = 17,
};

// The id of a request that carries no protocol id (all 32 bits set); its result goes to the
// observers' WebResponseDirectly.
inline constexpr C2S kNoProtocolId = static_cast<C2S>(0xFFFFFFFFu);

// The enumerator's name, or the decimal value for one without a name.
std::string ToString(C2S seqId);

}  // namespace VxNetwork
