#pragma once
// The registry of component types by name: how to create one, its named operations (what
// delayed calls, messages, button and animation events call) and its serialized fields (what
// templates set). Value types (records inside fields, such as list entries) register their
// fields the same way.
//
// Registration is a static object in the type's .cpp:
//
//   const engine::ComponentRegistration<Main> kMain("Main", [](auto& type) {
//       type.Operation("ClickLeftBtn", &Main::ClickLeftBtn)
//           .Operation("RequestCall", &Main::RequestCall)   // an int argument, given as text
//           .Field("phoneList", &Main::phoneList);           // Handle<GameObject>
//   });
//
// Operations take no argument or one (text, int, float or bool; it arrives as text and is
// parsed). An operation that returns a Routine is started on the component. Registrations
// happen before main(); lookups are main-thread.
#include "engine/core/Routine.h"
#include "engine/reflect/FieldValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

// The registered name of a type, else its C++ name without namespaces.
std::string TypeNameOf(const std::type_info& type);
template <class T>
std::string TypeNameOf() {
    return TypeNameOf(typeid(T));
}

namespace detail {
std::string KindMismatch(std::string_view expected, const FieldValue& value);
// Sets the members of a registered value type from a record.
bool SetRecord(const std::type_info& type, void* target, const FieldValue& value, std::string& error);
}  // namespace detail

// Stores a field value into a member of type T: `static bool From(value, out, error)`.
// Specialize it for further member types (the asset layer does for its asset types).
// The primary template takes enums (from int) and registered value types (from a record).
template <class T>
struct FieldConverter {
    static bool From(const FieldValue& value, T& out, std::string& error) {
        if constexpr (std::is_enum_v<T>) {
            if (const int* number = value.As<int>()) {
                out = static_cast<T>(*number);
                return true;
            }
            error = detail::KindMismatch("int", value);
            return false;
        } else {
            return detail::SetRecord(typeid(T), &out, value, error);
        }
    }
};

template <class T>
struct ExactFieldConverter {
    static bool From(const FieldValue& value, T& out, std::string& error, std::string_view expected) {
        if (const T* typed = value.As<T>()) {
            out = *typed;
            return true;
        }
        error = detail::KindMismatch(expected, value);
        return false;
    }
};

template <>
struct FieldConverter<bool> {
    static bool From(const FieldValue& v, bool& out, std::string& e) { return ExactFieldConverter<bool>::From(v, out, e, "bool"); }
};
template <>
struct FieldConverter<int> {
    static bool From(const FieldValue& v, int& out, std::string& e) { return ExactFieldConverter<int>::From(v, out, e, "int"); }
};
// A float field also takes an int.
template <>
struct FieldConverter<float> {
    static bool From(const FieldValue& v, float& out, std::string& e) {
        if (const int* number = v.As<int>()) {
            out = static_cast<float>(*number);
            return true;
        }
        return ExactFieldConverter<float>::From(v, out, e, "float");
    }
};
template <>
struct FieldConverter<std::string> {
    static bool From(const FieldValue& v, std::string& out, std::string& e) {
        return ExactFieldConverter<std::string>::From(v, out, e, "text");
    }
};
template <>
struct FieldConverter<Vector2> {
    static bool From(const FieldValue& v, Vector2& out, std::string& e) { return ExactFieldConverter<Vector2>::From(v, out, e, "vector2"); }
};
template <>
struct FieldConverter<Vector3> {
    static bool From(const FieldValue& v, Vector3& out, std::string& e) { return ExactFieldConverter<Vector3>::From(v, out, e, "vector3"); }
};
template <>
struct FieldConverter<Vector4> {
    static bool From(const FieldValue& v, Vector4& out, std::string& e) { return ExactFieldConverter<Vector4>::From(v, out, e, "vector4"); }
};
template <>
struct FieldConverter<Color> {
    static bool From(const FieldValue& v, Color& out, std::string& e) { return ExactFieldConverter<Color>::From(v, out, e, "colour"); }
};
template <>
struct FieldConverter<AssetRef> {
    static bool From(const FieldValue& v, AssetRef& out, std::string& e) {
        return ExactFieldConverter<AssetRef>::From(v, out, e, "asset reference");
    }
};
// A handle to an object, or to a component: the referenced object's first component of that
// type (an object without one is an error).
template <class T>
struct FieldConverter<Handle<T>> {
    static bool From(const FieldValue& value, Handle<T>& out, std::string& error) {
        const ObjectRef* reference = value.As<ObjectRef>();
        if (!reference) {
            error = detail::KindMismatch("object reference", value);
            return false;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            out = reference->object;
        } else {
            GameObject* object = reference->object.Get();
            T* component = object ? object->GetComponent<T>() : nullptr;
            if (object && !component) {
                error = "the object \"" + object->Name() + "\" has no " + TypeNameOf<T>();
                return false;
            }
            out = component;
        }
        return true;
    }
};
template <class T>
struct FieldConverter<std::vector<T>> {
    static bool From(const FieldValue& value, std::vector<T>& out, std::string& error) {
        const FieldList* list = value.As<FieldList>();
        if (!list) {
            error = detail::KindMismatch("list", value);
            return false;
        }
        std::vector<T> converted(list->size());
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (!FieldConverter<T>::From((*list)[i], converted[i], error)) {
                error = "entry " + std::to_string(i) + ": " + error;
                return false;
            }
        }
        out = std::move(converted);
        return true;
    }
};

enum class ArgumentKind { None, Text, Int, Float, Bool };

struct OperationInfo {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    // Parses the argument and calls; false (with `error`) when the argument doesn't parse.
    std::function<bool(Component&, const std::optional<std::string>&, std::string& error)> call;
};

struct FieldInfo {
    std::string name;
    // `target` points at an object of the type that registered the field.
    std::function<bool(void* target, const FieldValue&, std::string& error)> set;
};

namespace detail {
// Text argument: missing means "". Number and bool arguments must be present and parse.
bool ParseArgument(const std::optional<std::string>& text, std::string& out, std::string& error);
bool ParseArgument(const std::optional<std::string>& text, int& out, std::string& error);
bool ParseArgument(const std::optional<std::string>& text, float& out, std::string& error);
bool ParseArgument(const std::optional<std::string>& text, bool& out, std::string& error);

template <class A>
constexpr ArgumentKind KindOf() {
    if constexpr (std::is_same_v<A, std::string>) return ArgumentKind::Text;
    else if constexpr (std::is_same_v<A, int>) return ArgumentKind::Int;
    else if constexpr (std::is_same_v<A, float>) return ArgumentKind::Float;
    else return ArgumentKind::Bool;
}

template <class R, class Call>
void RunOperation(Component& component, Call&& call) {
    if constexpr (std::is_same_v<R, Routine>) component.StartRoutine(call());
    else call();
}
}  // namespace detail

class TypeInfo {
public:
    TypeInfo(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}

    const std::string& Name() const { return name_; }
    std::type_index Type() const { return type_; }
    bool IsComponent() const { return static_cast<bool>(factory_); }

    // Its own operation, else one of its bases'.
    const OperationInfo* FindOperation(std::string_view name) const;
    bool HasField(std::string_view name) const;
    std::vector<std::string> OperationNames() const;
    std::vector<std::string> FieldNames() const;

    // Sets a field of `component` (which must be of this type). False with `error` (naming the
    // type and the field) for an unknown field or a value of the wrong kind.
    bool SetField(Component& component, std::string_view field, const FieldValue& value, std::string& error) const;
    // The same for a value type; `object` points at an object of this type.
    bool SetField(void* object, std::string_view field, const FieldValue& value, std::string& error) const;
    // Calls an operation on `component` (of this type). False with `error` for an unknown
    // operation or a bad argument; what the operation throws comes out.
    bool Call(Component& component, std::string_view operation, const std::optional<std::string>& argument,
              std::string& error) const;

    // A new component of this type (component types only).
    std::unique_ptr<Component> Create() const { return factory_(); }

private:
    template <class T>
    friend class TypeBuilder;
    template <class T, class Base>
    friend class ComponentRegistration;
    const FieldInfo* FindField(std::string_view name, const TypeInfo*& owner) const;
    std::vector<const TypeInfo*> Bases() const;

    std::string name_;
    std::type_index type_;
    std::function<std::unique_ptr<Component>()> factory_;
    std::function<void*(Component&)> fromComponent_;
    std::vector<OperationInfo> operations_;
    std::vector<FieldInfo> fields_;
    std::vector<std::type_index> bases_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class U, class R>
        requires std::is_base_of_v<U, T>
    TypeBuilder& Operation(std::string name, R (U::*method)()) {
        info_.operations_.push_back({std::move(name), ArgumentKind::None,
                                     [method](Component& component, const std::optional<std::string>&, std::string&) {
                                         T& self = static_cast<T&>(component);
                                         detail::RunOperation<R>(component, [&] { return (self.*method)(); });
                                         return true;
                                     }});
        return *this;
    }

    template <class U, class R, class A>
        requires std::is_base_of_v<U, T>
    TypeBuilder& Operation(std::string name, R (U::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        static_assert(std::is_same_v<Arg, std::string> || std::is_same_v<Arg, int> || std::is_same_v<Arg, float> ||
                          std::is_same_v<Arg, bool>,
                      "an operation's argument is text, int, float or bool");
        info_.operations_.push_back(
            {std::move(name), detail::KindOf<Arg>(),
             [method](Component& component, const std::optional<std::string>& text, std::string& error) {
                 Arg argument{};
                 if (!detail::ParseArgument(text, argument, error)) return false;
                 T& self = static_cast<T&>(component);
                 detail::RunOperation<R>(component, [&] { return (self.*method)(argument); });
                 return true;
             }});
        return *this;
    }

    // A member stored through FieldConverter<M>.
    template <class U, class M>
        requires std::is_base_of_v<U, T>
    TypeBuilder& Field(std::string name, M U::*member) {
        static_assert(!std::is_function_v<M>, "Field takes a data member; use Operation for member functions");
        info_.fields_.push_back({std::move(name), [member](void* target, const FieldValue& value, std::string& error) {
                                     return FieldConverter<M>::From(value, static_cast<T*>(target)->*member, error);
                                 }});
        return *this;
    }

    // A field stored by hand: `set(object, value, error)` answers whether it took the value.
    TypeBuilder& FieldSetter(std::string name, std::function<bool(T&, const FieldValue&, std::string&)> set) {
        info_.fields_.push_back({std::move(name), [set = std::move(set)](void* target, const FieldValue& value,
                                                                         std::string& error) {
                                     return set(*static_cast<T*>(target), value, error);
                                 }});
        return *this;
    }

private:
    TypeInfo& info_;
};

class TypeRegistry {
public:
    static TypeRegistry& Global();

    // A second registration of a name or a type is a programmer error: logged, and ignored.
    TypeInfo* Register(std::string name, std::type_index type);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    // The registration of the component's dynamic type.
    const TypeInfo* FindFor(const Component& component) const { return Find(typeid(component)); }

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::map<std::string, TypeInfo*, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

// Registers the component type T. With `Base`, a registered component type that T derives
// from, T also offers Base's operations and fields.
template <class T, class Base = void>
class ComponentRegistration {
public:
    static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>,
                  "a registered component type is a default-constructible Component");
    static_assert(std::is_void_v<Base> || (std::is_base_of_v<Base, T> && std::is_base_of_v<Component, Base>),
                  "Base is a component type that T derives from");

    explicit ComponentRegistration(std::string name, const std::function<void(TypeBuilder<T>&)>& describe = {}) {
        TypeInfo* info = TypeRegistry::Global().Register(std::move(name), typeid(T));
        if (!info) return;
        info->factory_ = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        info->fromComponent_ = [](Component& component) -> void* { return static_cast<T*>(&component); };
        if constexpr (!std::is_void_v<Base>) info->bases_.push_back(typeid(Base));
        TypeBuilder<T> builder(*info);
        if (describe) describe(builder);
    }
};

template <class T>
class ValueTypeRegistration {
public:
    ValueTypeRegistration(std::string name, const std::function<void(TypeBuilder<T>&)>& describe) {
        TypeInfo* info = TypeRegistry::Global().Register(std::move(name), typeid(T));
        if (!info) return;
        TypeBuilder<T> builder(*info);
        describe(builder);
    }
};

}  // namespace engine
