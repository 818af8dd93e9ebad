// Interface templates parsed and checked (component types, fields, references, animators).
#include "templates/TemplateModel.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto parsed = engine::ParseTemplate(text, "Fuzz/Template", error);
    if (!parsed && error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
