/*
 * Turns a field value holding a list of bindings into PersistentCall entries, and runs such an
 * entry when its event fires. PersistentCallsFrom walks the list and hands each record to
 * CallFrom, which finds the receiving component through the TypeRegistry and has CheckArgument
 * test the argument against the operation. Arguments travel as optional text and are parsed here
 * only to see whether they fit. Reading reports problems through `error` and a false result, while
 * RunPersistentCall has no caller to tell and logs them instead.
 */
#include "engine/templates/Event.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <fmt/format.h>

namespace engine::detail {
namespace {

bool ArgumentText(const FieldValue& value, std::string& out, std::string& error) {
    if (const auto* text = value.As<std::string>()) out = *text;
    else if (const auto* number = value.As<int>()) out = std::to_string(*number);
    else if (const auto* real = value.As<float>()) out = fmt::format("{}", *real);
    else if (const auto* flag = value.As<bool>()) out = *flag ? "true" : "false";
    else {
        error = KindMismatch("text, int, float or bool", value);
        return false;
    }
    return true;
}

// The component of `object` that receives the call, with its operation.
Component* FindReceiver(const GameObject& object, const std::optional<std::string>& typeName,
                        const std::string& operation, const OperationInfo*& info, std::string& error) {
    bool typeFound = false;
    // The first component in the object's order that has the operation wins, even if a later one
    // has it too. `typeFound` separates the two errors: no component of that type, or one that
    // lacks the operation.
    for (Component* component : object.GetAllComponents()) {
        const TypeInfo* type = TypeRegistry::Global().FindFor(*component);
        if (!type || (typeName && type->Name() != *typeName)) continue;
        typeFound = true;
        if ((info = type->FindOperation(operation))) return component;
    }
    if (typeName && !typeFound) error = "the object \"" + object.Name() + "\" has no " + *typeName;
    else
        error = "the object \"" + object.Name() + "\" has no " + (typeName ? *typeName : std::string("component")) +
                " with the operation \"" + operation + "\"";
    return nullptr;
}

// Members may come in any order, and a repeated one overwrites the earlier value. `out` is filled
// as members are read, so after a failure it can hold half a binding; PersistentCallsFrom
// therefore passes entries of a scratch vector.
bool CallFrom(const FieldRecord& record, PersistentCall& out, std::string& error) {
    const ObjectRef* target = nullptr;
    std::optional<std::string> typeName;
    bool hasOperation = false;
    for (const FieldMember& member : record) {
        if (member.name == "target") {
            if (!(target = member.value.As<ObjectRef>())) {
                error = "target: " + KindMismatch("object reference", member.value);
                return false;
            }
        } else if (member.name == "operation" || member.name == "component") {
            const auto* text = member.value.As<std::string>();
            if (!text) {
                error = member.name + ": " + KindMismatch("text", member.value);
                return false;
            }
            if (member.name == "operation") {
                out.operation = *text;
                hasOperation = true;
            } else {
                typeName = *text;
            }
        } else if (member.name == "argument") {
            std::string text;
            if (!ArgumentText(member.value, text, error)) {
                error = "argument: " + error;
                return false;
            }
            out.argument = std::move(text);
        } else {
            error = "unknown member \"" + member.name + "\" (a binding has target, operation, component, argument)";
            return false;
        }
    }
    if (!target || !hasOperation) {
        error = "a binding needs a target and an operation";
        return false;
    }
    GameObject* object = target->object.Get();
    if (!object) {
        error = "the target object reference is empty";
        return false;
    }
    const OperationInfo* info = nullptr;
    Component* receiver = FindReceiver(*object, typeName, out.operation, info, error);
    // A receiver implies that `info` was set, so the dereference relies on this order of the two
    // tests.
    if (!receiver || !CheckArgument(*info, out.argument, error)) return false;
    out.target = receiver;
    return true;
}

}  // namespace

// Int, Float and Bool are decided by a trial parse whose value is dropped. Text accepts
// everything, a missing argument included, whereas None refuses even an empty text, because only
// the presence of the optional counts.
bool CheckArgument(const OperationInfo& operation, const std::optional<std::string>& argument, std::string& error) {
    std::string parseError;
    bool parsed = true;
    switch (operation.argument) {
        case ArgumentKind::None:
            if (argument) {
                error = "the operation \"" + operation.name + "\" takes no argument";
                return false;
            }
            return true;
        case ArgumentKind::Text:
            return true;
        case ArgumentKind::Int: {
            int value = 0;
            parsed = ParseArgument(argument, value, parseError);
            break;
        }
        case ArgumentKind::Float: {
            float value = 0;
            parsed = ParseArgument(argument, value, parseError);
            break;
        }
        case ArgumentKind::Bool: {
            bool value = false;
            parsed = ParseArgument(argument, value, parseError);
            break;
        }
    }
    if (!parsed) error = "the argument of \"" + operation.name + "\": " + parseError;
    return parsed;
}

bool PersistentCallsFrom(const FieldValue& value, std::vector<PersistentCall>& out, std::string& error) {
    const FieldList* list = value.As<FieldList>();
    if (!list) {
        error = KindMismatch("list of bindings", value);
        return false;
    }
    // Bindings are collected aside and moved into `out` after the last one succeeds, so a bad
    // entry leaves the caller's previous calls intact. An empty list is valid and replaces them
    // with none.
    std::vector<PersistentCall> calls(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const FieldRecord* record = (*list)[i].As<FieldRecord>();
        if (!record) {
            error = "binding " + std::to_string(i) + ": " + KindMismatch("record", (*list)[i]);
            return false;
        }
        if (!CallFrom(*record, calls[i], error)) {
            error = "binding " + std::to_string(i) + ": " + error;
            return false;
        }
    }
    out = std::move(calls);
    return true;
}

void RunPersistentCall(const PersistentCall& call) {
    Component* target = call.target.Get();
    // A target that no longer exists is a normal case, not an error, so the call is dropped
    // without a log entry.
    if (!target) return;
    const TypeInfo* type = TypeRegistry::Global().FindFor(*target);
    std::string error;
    if (!type) error = "its type is not registered";
    else if (type->Call(*target, call.operation, call.argument, error)) return;
    log::Error("The event call of \"{0}\" on \"{1}\" failed: {2}", call.operation, target->Name(), error);
}

}  // namespace engine::detail
