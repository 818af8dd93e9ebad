/*
 * Gives every kind of value a readable name for messages, such as the argument lists logged when
 * no Java method fits.
 */
#include "engine/java/JavaValue.h"

namespace engine::java {

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Void: return "void";
    case Kind::Null: return "null";
    case Kind::Bool: return "bool";
    case Kind::Int: return "int";
    case Kind::Long: return "long";
    case Kind::Float: return "float";
    case Kind::Double: return "double";
    case Kind::Text: return "text";
    case Kind::Object: return "object";
    case Kind::IntArray: return "int array";
    case Kind::TextArray: return "text array";
    case Kind::TextList: return "java.util.ArrayList of texts";
    }
    // Reached by a value outside the enum; without a default the compiler can warn about an
    // unnamed kind.
    return "unknown";
}

}  // namespace engine::java
