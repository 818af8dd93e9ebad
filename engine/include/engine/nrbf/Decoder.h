#pragma once
// Reads an MS-NRBF stream (as Mono's or .NET's BinaryFormatter writes it for graphs of
// classes, strings, enums, lists and Int32-keyed hash tables) back into an object graph.
// Classes are matched by name whatever their library. Every length and reference is checked
// against the data; a damaged or foreign stream raises FormatError, never reads out of bounds,
// and never allocates more than a bounded multiple of the input size.
#include "engine/nrbf/FormatError.h"
#include "engine/nrbf/Graph.h"

#include <string_view>

namespace engine::nrbf {

// The root of the stream's graph. Bytes after the message end are ignored, as .NET does.
Value Decode(std::string_view bytes);

}  // namespace engine::nrbf
