/*
 * Finds types by name or type_index and, through their TypeInfo, sets fields and calls operations
 * chosen by name. A TypeInfo keeps its bases as type indexes and resolves them in the global
 * registry on each query, so bases may be registered later than the types derived from them.
 * Lookups try a type's own members first, then each base in turn, depth first. Failures return
 * false with a message in error, which SetField and Call prefix with the type and member.
 */
#include "engine/reflect/TypeRegistry.h"

#include "engine/core/Log.h"

#include <cxxabi.h>

#include <charconv>
#include <cstdlib>

namespace engine {
namespace {

// "a::b::Name<c::D>" -> "Name<c::D>": the part after the last "::" outside template brackets.
std::string Unqualified(const std::string& name) {
    // For "a::b::Name<c::D>" start moves to 3, then to 6; the "::" in the brackets is met at depth
    // 1 and passed over.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

std::string Demangled(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates its result with malloc. name holds its own copy by now, and free
    // accepts null.
    std::free(demangled);
    return name;
}

std::string TextOf(const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : "no argument"; }

}  // namespace

// A registered name wins; other types fall back to their demangled C++ name without its
// namespaces.
std::string TypeNameOf(const std::type_info& type) {
    if (const TypeInfo* info = TypeRegistry::Global().Find(std::type_index(type))) return info->Name();
    return Unqualified(Demangled(type));
}

std::string detail::KindMismatch(std::string_view expected, const FieldValue& value) {
    return "expected " + std::string(expected) + ", got " + std::string(value.KindName());
}

bool detail::SetRecord(const std::type_info& type, void* target, const FieldValue& value, std::string& error) {
    const TypeInfo* info = TypeRegistry::Global().Find(std::type_index(type));
    if (!info) {
        error = "the member type " + TypeNameOf(type) + " is not registered (ValueTypeRegistration)";
        return false;
    }
    const FieldRecord* record = value.As<FieldRecord>();
    if (!record) {
        error = KindMismatch("record", value);
        return false;
    }
    // Stops at the first member that fails; those before it stay written, so target can be partly
    // changed when this returns false.
    for (const FieldMember& member : *record)
        if (!info->SetField(target, member.name, member.value, error)) return false;
    return true;
}

// A missing argument becomes an empty string, so this overload cannot fail.
bool detail::ParseArgument(const std::optional<std::string>& text, std::string& out, std::string&) {
    out = text.value_or("");
    return true;
}

bool detail::ParseArgument(const std::optional<std::string>& text, int& out, std::string& error) {
    if (text) {
        const char* end = text->data() + text->size();
        auto [stop, failure] = std::from_chars(text->data(), end, out);
        // The whole text must be used up: "12" passes, while "12a" stops at the "a" and fails,
        // with out already set to 12. A number too large for int is reported in failure.
        if (failure == std::errc() && stop == end) return true;
    }
    error = "expected a whole number argument, got " + TextOf(text);
    return false;
}

bool detail::ParseArgument(const std::optional<std::string>& text, float& out, std::string& error) {
    if (text) {
        const char* end = text->data() + text->size();
        // from_chars ignores the locale, so the decimal separator is a point on every system.
        auto [stop, failure] = std::from_chars(text->data(), end, out);
        if (failure == std::errc() && stop == end) return true;
    }
    error = "expected a number argument, got " + TextOf(text);
    return false;
}

bool detail::ParseArgument(const std::optional<std::string>& text, bool& out, std::string& error) {
    // Only these exact spellings count; "True" and "1" are refused and leave out untouched.
    if (text && (*text == "true" || *text == "false")) {
        out = *text == "true";
        return true;
    }
    error = "expected true or false as the argument, got " + TextOf(text);
    return false;
}

std::vector<const TypeInfo*> TypeInfo::Bases() const {
    std::vector<const TypeInfo*> bases;
    // A base that is not registered is left out without a message, and its members are then not
    // found.
    for (std::type_index base : bases_)
        if (const TypeInfo* info = TypeRegistry::Global().Find(base)) bases.push_back(info);
    return bases;
}

// Own operations come first, so one that a derived type declares hides a base's operation of the
// same name.
const OperationInfo* TypeInfo::FindOperation(std::string_view name) const {
    for (const OperationInfo& operation : operations_)
        if (operation.name == name) return &operation;
    for (const TypeInfo* base : Bases())
        if (const OperationInfo* operation = base->FindOperation(name)) return operation;
    return nullptr;
}

// On success owner is the type that declares the field, perhaps a base; SetField needs it to
// choose the right conversion of the object. When nothing is found, owner is left as it was.
const FieldInfo* TypeInfo::FindField(std::string_view name, const TypeInfo*& owner) const {
    for (const FieldInfo& field : fields_)
        if (field.name == name) {
            owner = this;
            return &field;
        }
    for (const TypeInfo* base : Bases())
        if (const FieldInfo* field = base->FindField(name, owner)) return field;
    return nullptr;
}

bool TypeInfo::HasField(std::string_view name) const {
    const TypeInfo* owner = nullptr;
    return FindField(name, owner) != nullptr;
}

// A name declared by both a type and its base is listed twice, the type's own first.
std::vector<std::string> TypeInfo::OperationNames() const {
    std::vector<std::string> names;
    for (const OperationInfo& operation : operations_) names.push_back(operation.name);
    for (const TypeInfo* base : Bases())
        for (std::string& name : base->OperationNames()) names.push_back(std::move(name));
    return names;
}

std::vector<std::string> TypeInfo::FieldNames() const {
    std::vector<std::string> names;
    for (const FieldInfo& field : fields_) names.push_back(field.name);
    for (const TypeInfo* base : Bases())
        for (std::string& name : base->FieldNames()) names.push_back(std::move(name));
    return names;
}

bool TypeInfo::SetField(Component& component, std::string_view field, const FieldValue& value,
                        std::string& error) const {
    const TypeInfo* owner = nullptr;
    const FieldInfo* info = FindField(field, owner);
    if (!info) {
        error = name_ + " has no field \"" + std::string(field) + "\"";
        return false;
    }
    if (!owner->fromComponent_) {
        error = name_ + " is not a component type";
        return false;
    }
    // The conversion comes from the owner, not from this type: the setter expects a pointer to the
    // declaring type, and a base part may lie at a different address than the whole object.
    if (!info->set(owner->fromComponent_(component), value, error)) {
        error = name_ + "." + std::string(field) + ": " + error;
        return false;
    }
    return true;
}

// object must point to an object of exactly this type. A void pointer cannot be adjusted to a
// base, so inherited fields are refused as if they did not exist.
bool TypeInfo::SetField(void* object, std::string_view field, const FieldValue& value, std::string& error) const {
    const TypeInfo* owner = nullptr;
    const FieldInfo* info = FindField(field, owner);
    if (!info || owner != this) {
        error = name_ + " has no field \"" + std::string(field) + "\"";
        return false;
    }
    if (!info->set(object, value, error)) {
        error = name_ + "." + std::string(field) + ": " + error;
        return false;
    }
    return true;
}

bool TypeInfo::Call(Component& component, std::string_view operation, const std::optional<std::string>& argument,
                    std::string& error) const {
    const OperationInfo* info = FindOperation(operation);
    if (!info) {
        error = name_ + " has no operation \"" + std::string(operation) + "\"";
        return false;
    }
    // Unlike a field setter, an operation takes the Component itself, so no owner is needed here.
    if (!info->call(component, argument, error)) {
        error = name_ + "." + std::string(operation) + ": " + error;
        return false;
    }
    return true;
}

TypeRegistry& TypeRegistry::Global() {
    // Built on first use, so static initialisers in different source files can register types in
    // any order.
    static TypeRegistry registry;
    return registry;
}

TypeInfo* TypeRegistry::Register(std::string name, std::type_index type) {
    // A clash in either map refuses the whole registration and changes nothing; callers must
    // expect null.
    if (byName_.count(name) || byType_.count(type)) {
        log::Error("The type name \"{0}\" (or its C++ type) is registered twice; the second registration is ignored",
                   name);
        return nullptr;
    }
    // Each TypeInfo has its own allocation, so the pointers in both maps and those handed out stay
    // valid when types_ grows. It is built from name before name is moved into the map.
    types_.push_back(std::make_unique<TypeInfo>(name, type));
    TypeInfo* info = types_.back().get();
    byName_.emplace(std::move(name), info);
    byType_.emplace(type, info);
    return info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto found = byType_.find(type);
    return found == byType_.end() ? nullptr : found->second;
}

}  // namespace engine
