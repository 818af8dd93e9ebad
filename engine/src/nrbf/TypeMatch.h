#pragma once
// Which values a declared type admits, as the encoder checks them before writing.
#include "engine/nrbf/Graph.h"

namespace engine::nrbf {

// Same .NET type; an enum and a class of the same name count as the same (the stream
// declares both alike).
bool SameType(const Type& a, const Type& b);

// A member declared `type` may hold `value`: the matching primitive, a string or null for
// String, a boxed enum of that name for Enum, an object or boxed enum of that name or null
// for Class, a list with the same element type or null for List, a hash table or null.
bool ValueFitsType(const Type& type, const Value& value);

// An element of a list of `element`: as for a member, except that a class list holds only
// objects or nulls and an enum list only boxed enums (its slots cannot be null).
bool ValueFitsListElement(const Type& element, const Value& value);

}  // namespace engine::nrbf
