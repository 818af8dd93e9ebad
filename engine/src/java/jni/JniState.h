#pragma once
// The inside of JvmBridge: the VM, the classes met so far with their cached method and field
// ids, the ids of the Java library classes the bridge itself uses, and the proxies' handlers.
#include "engine/java/JvmBridge.h"

#include "JniSupport.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine::java {

namespace jni {

struct ClassInfo;

// A global reference held by Objects. `type` is the ClassInfo of the object's class, filled in
// on its first instance call; `ownClass` is set for the class objects FindClass hands out.
struct GlobalReference final : Reference {
    GlobalReference(JavaVM* vm, jobject global) : vm(vm), global(global) {}
    ~GlobalReference() override;

    JavaVM* vm;
    jobject global;
    std::atomic<ClassInfo*> type{nullptr};
    std::atomic<ClassInfo*> ownClass{nullptr};
    std::function<void()> onRelease;  // a proxy forgets its handler
};

// Cached lookups are kept in lists that only grow: readers walk them without a lock, writers
// add at the head under the class's lock.
struct MethodEntry {
    std::string name;
    CallKind kind;
    std::vector<Kind> arguments;
    Kind result;
    jmethodID id;
    char returns;  // the first letter of the return type's descriptor ('L' or '[' for references)
    const MethodEntry* next;
};

struct FieldEntry {
    std::string name;
    bool isStatic;
    Kind kind;
    jfieldID id;
    char type;
    const FieldEntry* next;
};

struct ClassInfo {
    std::string name;  // dotted
    jclass global = nullptr;
    Object self;  // the class object handed out by FindClass
    std::atomic<const MethodEntry*> methods{nullptr};
    std::atomic<const FieldEntry*> fields{nullptr};
    std::mutex writeLock;
    std::vector<std::unique_ptr<MethodEntry>> ownedMethods;
    std::vector<std::unique_ptr<FieldEntry>> ownedFields;
};

// Ids of java.lang and java.util members the bridge uses itself.
struct LibraryIds {
    jclass classClass, stringClass, listClass, arrayListClass, numberClass;
    jclass booleanClass, integerClass, longClass, floatClass, doubleClass, shortClass, byteClass;
    jclass intArrayClass, stringArrayClass;
    jmethodID className, getMethods, getConstructors, getDeclaredField, getSuperclass, forName, getClassLoader;
    jmethodID methodName, methodParameters, methodReturnType, methodModifiers, constructorParameters;
    jmethodID fieldType, fieldModifiers;
    jmethodID listSize, listGet, arrayListNew, arrayListAdd;
    jmethodID booleanValueOf, booleanValue, integerValueOf, longValueOf, longValue, floatValueOf, floatValue;
    jmethodID doubleValueOf, doubleValue, numberIntValue;
};

}  // namespace jni

struct JvmBridge::State {
    JavaVM* vm = nullptr;
    jni::LibraryIds ids{};
    jobject loader = nullptr;          // global: the loader of the engine's classes, if found
    jclass handlerClass = nullptr;     // global: dalbo.engine.NativeInvocationHandler, if found
    jmethodID handlerCreate = nullptr;

    std::mutex classesLock;
    std::map<std::string, std::unique_ptr<jni::ClassInfo>, std::less<>> classes;

    std::mutex proxiesLock;
    std::map<jlong, std::shared_ptr<const InvokeHandler>> proxies;
    jlong lastProxy = 0;

    std::atomic<MainThreadDispatcher*> dispatcher{nullptr};

    // The ClassInfo of a loaded class (made on first sight). `local` stays the caller's.
    jni::ClassInfo* InfoFor(JNIEnv* env, jclass local);
    // A class by name, through the thread's loader, else the engine classes' loader. Logs.
    jni::ClassInfo* LoadClass(JNIEnv* env, std::string_view name);
};

namespace jni {
// The state of the bridge in use, for the native methods (null when there is none).
extern std::atomic<JvmBridge::State*> currentState;
// Registers the native methods of the engine's Java classes; false (logged) when missing.
bool RegisterNatives(JNIEnv* env, JvmBridge::State& state);
}  // namespace jni

}  // namespace engine::java
