/*
 * Builds the .NET names under which lists and their element types appear in the stream.
 */
#include "Wire.h"

namespace engine::nrbf::wire {
namespace {

std::string_view PrimitiveClassName(PrimitiveType primitive) {
    switch (primitive) {
        case PrimitiveType::Boolean: return "System.Boolean";
        case PrimitiveType::Int32: return "System.Int32";
        case PrimitiveType::Int64: return "System.Int64";
        case PrimitiveType::Single: return "System.Single";
        case PrimitiveType::Double: return "System.Double";
        default: return {};
    }
}

}  // namespace

std::string AssemblyQualifiedName(const Type& type) {
    std::string name;
    switch (type.kind) {
        // Stays empty for an unsupported primitive, which the check below turns into an empty
        // result without a library suffix.
        case Type::Kind::Primitive: name = PrimitiveClassName(type.primitive); break;
        case Type::Kind::String: name = "System.String"; break;
        case Type::Kind::Enum:
        case Type::Kind::Class: name = type.name; break;
        case Type::Kind::List:
        case Type::Kind::Hashtable: return {};
    }
    if (name.empty()) return {};
    name += ", ";
    name += type.library.empty() ? kMscorlib : std::string_view(type.library);
    return name;
}

// An unsupported element would leave the brackets empty, so callers check it first, as
// CheckListElement() does in the writer. A String element gives the prefix, "System.String,
// mscorlib, ..." and "]]".
std::string ListClassName(const Type& element) {
    std::string name(kListPrefix);
    name += AssemblyQualifiedName(element);
    name += "]]";
    return name;
}

}  // namespace engine::nrbf::wire
