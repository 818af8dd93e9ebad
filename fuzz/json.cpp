// The server's answers (version, agreements, contents) mapped onto their models; the first
// byte picks the answer.
#include "network/models/AgreementInfo.h"
#include "network/models/ContentsInfo.h"
#include "network/models/JsonMapper.h"
#include "network/models/VersionInfo.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte only picks the model, so the text starts after it; an empty input has no such
    // byte and is left out above.
    const std::string_view json(reinterpret_cast<const char*>(data) + 1, size - 1);
    using VxNetwork::JsonMapper;
    try {
        // A first byte of 7 gives 7 % 3 = 1, the agreements. Only JsonFormatError is an accepted
        // refusal; another exception escapes and ends the run.
        switch (data[0] % 3) {
            case 0: JsonMapper::ToObject<VxNetwork::VersionInfo>(json); break;
            case 1: JsonMapper::ToObject<VxNetwork::AgreementInfo>(json); break;
            case 2: JsonMapper::ToObject<VxNetwork::ContentsInfo>(json); break;
        }
    } catch (const VxNetwork::JsonFormatError&) {
    }
    return 0;
}
