#pragma once
// Finding a method or a field by name through reflection, once per class, name and kinds; the
// entry found is added to the class's cache.
#include "JniState.h"

#include <span>
#include <string_view>

namespace engine::java::jni {

// Null (logged) when the class has no such member or an exception got in the way.
const MethodEntry* ResolveMethod(JNIEnv* env, JvmBridge::State& state, ClassInfo& type, CallKind kind,
                                 std::string_view name, Kind result, std::span<const Value> args);
const FieldEntry* ResolveField(JNIEnv* env, JvmBridge::State& state, ClassInfo& type, bool isStatic,
                               std::string_view name, Kind kind);

}  // namespace engine::java::jni
