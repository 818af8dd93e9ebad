#pragma once
// Names that become (or stand for) paths below a folder: only plain relative paths with "/"
// are taken — not empty, not absolute, no "\" or ":" or NUL, no empty, "." or ".." step.
// Engine sources only.
#include <string_view>

namespace engine {

bool IsPlainRelativePath(std::string_view name);

}  // namespace engine
