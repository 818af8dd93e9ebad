#pragma once
// Reads an MS-NRBF stream back into an object graph (see Document for what is read and how
// damage is reported).
#include "engine/nrbf/Document.h"
#include "engine/nrbf/Graph.h"

#include <string_view>

namespace engine::nrbf {

// The root of the stream's graph, with strings of its own. Throws FormatError.
Value Decode(std::string_view bytes);

}  // namespace engine::nrbf
