#pragma once
// The JSON form of save-file graphs, shared with other implementations of the savefile tool:
// an object per record with its member names as keys in declaration order, lists as arrays,
// a hash table as an object keyed by the decimal key (in stored order), enums as integers,
// null as null, 64-bit integers exact.
#include "engine/nrbf/Graph.h"

#include <stdexcept>
#include <string>
#include <string_view>

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Any graph, without a schema, so that nulls and stored values show exactly. Indented text
// ending in a newline.
std::string GraphToJson(const engine::nrbf::Value& root);

// A graph of `rootType` from JSON text, typed by the save-file schemas: a JSON null becomes a
// null member; a missing or unknown key, a value of the wrong kind or range, or malformed JSON
// raises JsonError naming where.
engine::nrbf::Value JsonToGraph(std::string_view json, const engine::nrbf::TypePtr& rootType);
