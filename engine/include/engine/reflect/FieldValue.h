#pragma once
// The value of a serialized field as a template (or any other builder) gives it, before it is
// stored into a component's member. Object references arrive already resolved to a handle;
// asset references are resource paths that the asset layer resolves.
#include "engine/core/Math.h"
#include "engine/scene/Object.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class GameObject;

struct ObjectRef {
    Handle<GameObject> object;  // empty for a reference to nothing
    friend bool operator==(const ObjectRef&, const ObjectRef&) = default;
};

struct AssetRef {
    std::string path;  // resource path, e.g. "UI/Sprites/icon_call"
    friend bool operator==(const AssetRef&, const AssetRef&) = default;
};

struct FieldValue;
struct FieldMember;
using FieldList = std::vector<FieldValue>;
// A nested value with named members (a serializable record such as a list entry).
using FieldRecord = std::vector<FieldMember>;

struct FieldValue {
    using Variant = std::variant<std::monostate, bool, int, float, std::string, Vector2, Vector3, Vector4, Color,
                                 ObjectRef, AssetRef, FieldList, FieldRecord>;

    FieldValue() = default;
    FieldValue(bool value);
    FieldValue(int value);
    FieldValue(float value);
    FieldValue(double value);
    FieldValue(const char* value);
    FieldValue(std::string value);
    FieldValue(Vector2 value);
    FieldValue(Vector3 value);
    FieldValue(Vector4 value);
    FieldValue(Color value);
    FieldValue(ObjectRef value);
    FieldValue(AssetRef value);
    FieldValue(FieldList value);
    FieldValue(FieldRecord value);

    template <class T>
    const T* As() const {
        return std::get_if<T>(&value);
    }
    // "nothing", "bool", "int", "float", "text", "vector2", "vector3", "vector4", "colour",
    // "object reference", "asset reference", "list", "record".
    std::string_view KindName() const;

    Variant value;
};

struct FieldMember {
    std::string name;
    FieldValue value;
};

// Defined once FieldMember is complete: building the variant looks at every alternative, and
// a vector of an incomplete type may not be (clang checks this eagerly).
inline FieldValue::FieldValue(bool value) : value(value) {}
inline FieldValue::FieldValue(int value) : value(value) {}
inline FieldValue::FieldValue(float value) : value(value) {}
inline FieldValue::FieldValue(double value) : value(static_cast<float>(value)) {}
inline FieldValue::FieldValue(const char* value) : value(std::string(value)) {}
inline FieldValue::FieldValue(std::string value) : value(std::move(value)) {}
inline FieldValue::FieldValue(Vector2 value) : value(value) {}
inline FieldValue::FieldValue(Vector3 value) : value(value) {}
inline FieldValue::FieldValue(Vector4 value) : value(value) {}
inline FieldValue::FieldValue(Color value) : value(value) {}
inline FieldValue::FieldValue(ObjectRef value) : value(std::move(value)) {}
inline FieldValue::FieldValue(AssetRef value) : value(std::move(value)) {}
inline FieldValue::FieldValue(FieldList value) : value(std::move(value)) {}
inline FieldValue::FieldValue(FieldRecord value) : value(std::move(value)) {}

}  // namespace engine
