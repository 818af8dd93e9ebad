#pragma once
// Writes an object graph as an MS-NRBF stream laid out as Mono's BinaryFormatter lays it out:
// breadth-first, first object of a class with its full member and type description and later
// ones by metadata id, lists with their capacity-long backing arrays, hash tables with their
// bucket count and bucket order. Linear in the size of the graph.
#include "engine/nrbf/Graph.h"

#include <string>

namespace engine::nrbf {

// Throws std::invalid_argument when the graph cannot be written: a null root, a member value
// that does not match its declared type, a duplicate hash-table key, an unsupported type.
std::string Encode(const Value& root);

}  // namespace engine::nrbf
