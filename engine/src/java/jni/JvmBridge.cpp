#include "engine/java/JvmBridge.h"

#include "JniConvert.h"
#include "JniMembers.h"
#include "JniState.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

namespace engine::java {

using jni::ClassInfo;
using jni::GlobalReference;
using jni::Local;

namespace jni {

std::atomic<JvmBridge::State*> currentState{nullptr};

GlobalReference::~GlobalReference() {
    if (onRelease) onRelease();
    if (JNIEnv* env = ThreadEnv(vm)) env->DeleteGlobalRef(global);
}

}  // namespace jni

namespace {

jclass GlobalClass(JNIEnv* env, const char* name) {
    const Local<jclass> local(env, env->FindClass(name));
    if (!local) return nullptr;
    return static_cast<jclass>(env->NewGlobalRef(local.get()));
}

// The java.lang and java.util members the bridge needs; false when the VM lacks one.
bool LoadLibraryIds(JNIEnv* env, jni::LibraryIds& ids) {
    ids.classClass = GlobalClass(env, "java/lang/Class");
    ids.stringClass = GlobalClass(env, "java/lang/String");
    ids.listClass = GlobalClass(env, "java/util/List");
    ids.arrayListClass = GlobalClass(env, "java/util/ArrayList");
    ids.numberClass = GlobalClass(env, "java/lang/Number");
    ids.booleanClass = GlobalClass(env, "java/lang/Boolean");
    ids.integerClass = GlobalClass(env, "java/lang/Integer");
    ids.longClass = GlobalClass(env, "java/lang/Long");
    ids.floatClass = GlobalClass(env, "java/lang/Float");
    ids.doubleClass = GlobalClass(env, "java/lang/Double");
    ids.shortClass = GlobalClass(env, "java/lang/Short");
    ids.byteClass = GlobalClass(env, "java/lang/Byte");
    ids.intArrayClass = GlobalClass(env, "[I");
    ids.stringArrayClass = GlobalClass(env, "[Ljava/lang/String;");
    const Local<jclass> method(env, env->FindClass("java/lang/reflect/Method"));
    const Local<jclass> constructor(env, env->FindClass("java/lang/reflect/Constructor"));
    const Local<jclass> field(env, env->FindClass("java/lang/reflect/Field"));
    if (env->ExceptionCheck()) return false;

    ids.className = env->GetMethodID(ids.classClass, "getName", "()Ljava/lang/String;");
    ids.getMethods = env->GetMethodID(ids.classClass, "getMethods", "()[Ljava/lang/reflect/Method;");
    ids.getConstructors = env->GetMethodID(ids.classClass, "getConstructors", "()[Ljava/lang/reflect/Constructor;");
    ids.getDeclaredField =
        env->GetMethodID(ids.classClass, "getDeclaredField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
    ids.getSuperclass = env->GetMethodID(ids.classClass, "getSuperclass", "()Ljava/lang/Class;");
    ids.getClassLoader = env->GetMethodID(ids.classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    ids.forName = env->GetStaticMethodID(ids.classClass, "forName",
                                         "(Ljava/lang/String;ZLjava/lang/ClassLoader;)Ljava/lang/Class;");
    ids.methodName = env->GetMethodID(method.get(), "getName", "()Ljava/lang/String;");
    ids.methodParameters = env->GetMethodID(method.get(), "getParameterTypes", "()[Ljava/lang/Class;");
    ids.methodReturnType = env->GetMethodID(method.get(), "getReturnType", "()Ljava/lang/Class;");
    ids.methodModifiers = env->GetMethodID(method.get(), "getModifiers", "()I");
    ids.constructorParameters = env->GetMethodID(constructor.get(), "getParameterTypes", "()[Ljava/lang/Class;");
    ids.fieldType = env->GetMethodID(field.get(), "getType", "()Ljava/lang/Class;");
    ids.fieldModifiers = env->GetMethodID(field.get(), "getModifiers", "()I");
    ids.listSize = env->GetMethodID(ids.listClass, "size", "()I");
    ids.listGet = env->GetMethodID(ids.listClass, "get", "(I)Ljava/lang/Object;");
    ids.arrayListNew = env->GetMethodID(ids.arrayListClass, "<init>", "(I)V");
    ids.arrayListAdd = env->GetMethodID(ids.arrayListClass, "add", "(Ljava/lang/Object;)Z");
    ids.booleanValueOf = env->GetStaticMethodID(ids.booleanClass, "valueOf", "(Z)Ljava/lang/Boolean;");
    ids.booleanValue = env->GetMethodID(ids.booleanClass, "booleanValue", "()Z");
    ids.integerValueOf = env->GetStaticMethodID(ids.integerClass, "valueOf", "(I)Ljava/lang/Integer;");
    ids.longValueOf = env->GetStaticMethodID(ids.longClass, "valueOf", "(J)Ljava/lang/Long;");
    ids.longValue = env->GetMethodID(ids.longClass, "longValue", "()J");
    ids.floatValueOf = env->GetStaticMethodID(ids.floatClass, "valueOf", "(F)Ljava/lang/Float;");
    ids.floatValue = env->GetMethodID(ids.floatClass, "floatValue", "()F");
    ids.doubleValueOf = env->GetStaticMethodID(ids.doubleClass, "valueOf", "(D)Ljava/lang/Double;");
    ids.doubleValue = env->GetMethodID(ids.doubleClass, "doubleValue", "()D");
    ids.numberIntValue = env->GetMethodID(ids.numberClass, "intValue", "()I");
    return !env->ExceptionCheck();
}

const char* CallKindName(CallKind kind) {
    switch (kind) {
    case CallKind::Instance: return "method";
    case CallKind::Static: return "static method";
    case CallKind::Constructor: return "constructor";
    }
    return "method";
}

}  // namespace

JvmBridge::JvmBridge(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<JvmBridge> JvmBridge::Start(const JvmOptions& options) {
    JavaVM* vm = nullptr;
    jsize count = 0;
    if (JNI_GetCreatedJavaVMs(&vm, 1, &count) == JNI_OK && count > 0) return Attach(vm);

    std::vector<std::string> texts;
    if (!options.classPath.empty()) {
        std::string path = "-Djava.class.path=";
        for (std::size_t i = 0; i < options.classPath.size(); ++i) path += (i ? ":" : "") + options.classPath[i];
        texts.push_back(std::move(path));
    }
    texts.insert(texts.end(), options.options.begin(), options.options.end());
    std::vector<JavaVMOption> vmOptions;
    for (std::string& text : texts) vmOptions.push_back({text.data(), nullptr});
    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_1_8;
    arguments.nOptions = static_cast<jint>(vmOptions.size());
    arguments.options = vmOptions.data();
    arguments.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    const jint started = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &arguments);
    if (started != JNI_OK) {
        log::Error("Java bridge: the Java VM did not start (JNI error {0}); check the VM options", started);
        return nullptr;
    }
    return Attach(vm);
}

std::unique_ptr<JvmBridge> JvmBridge::Attach(JavaVM* vm) {
    if (jni::currentState.load() != nullptr) {
        log::Error("Java bridge: a bridge exists already in this process; use that one");
        return nullptr;
    }
    JNIEnv* env = jni::ThreadEnv(vm);
    if (!env) return nullptr;
    auto state = std::make_unique<State>();
    state->vm = vm;
    if (!LoadLibraryIds(env, state->ids)) {
        log::Error("Java bridge: the Java VM lacks a java.lang or java.util member the bridge needs: {0}",
                   jni::TakeException(env).value_or("(no exception)"));
        return nullptr;
    }
    jni::RegisterNatives(env, *state);
    JvmBridge::State* expected = nullptr;
    if (!jni::currentState.compare_exchange_strong(expected, state.get())) {
        log::Error("Java bridge: a bridge exists already in this process; use that one");
        return nullptr;
    }
    return std::unique_ptr<JvmBridge>(new JvmBridge(std::move(state)));
}

JvmBridge::~JvmBridge() {
    jni::currentState.store(nullptr);
    {
        std::lock_guard lock(state_->proxiesLock);
        state_->proxies.clear();
    }
    // Class objects (and with them their ClassInfos) go with the state; their global
    // references are released through the VM.
    if (JNIEnv* env = Env()) {
        if (state_->loader) env->DeleteGlobalRef(state_->loader);
        if (state_->handlerClass) env->DeleteGlobalRef(state_->handlerClass);
        for (auto& [name, info] : state_->classes) env->DeleteGlobalRef(info->global);
    }
}

JavaVM* JvmBridge::Vm() const { return state_->vm; }

JNIEnv* JvmBridge::Env() const { return jni::ThreadEnv(state_->vm); }

void JvmBridge::SetMessageDispatcher(MainThreadDispatcher* dispatcher) { state_->dispatcher.store(dispatcher); }

jobject JvmBridge::Raw(const Object& object) {
    auto* reference = static_cast<GlobalReference*>(object.Get());
    return reference ? reference->global : nullptr;
}

ClassInfo* JvmBridge::State::InfoFor(JNIEnv* env, jclass local) {
    const Local<jstring> nameText(env, static_cast<jstring>(env->CallObjectMethod(local, ids.className)));
    if (env->ExceptionCheck()) return nullptr;
    const std::string name = jni::ToUtf8(env, nameText.get());
    std::lock_guard lock(classesLock);
    auto found = classes.find(name);
    if (found != classes.end()) return found->second.get();
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->global = static_cast<jclass>(env->NewGlobalRef(local));
    auto reference = std::make_shared<GlobalReference>(vm, env->NewGlobalRef(local));
    reference->ownClass = info.get();
    info->self = Object(std::move(reference));
    return classes.emplace(name, std::move(info)).first->second.get();
}

ClassInfo* JvmBridge::State::LoadClass(JNIEnv* env, std::string_view className) {
    const std::string name = jni::DottedName(className);
    {
        std::lock_guard lock(classesLock);
        auto found = classes.find(name);
        if (found != classes.end()) return found->second.get();
    }
    // Loaded without the lock: a static initialiser may call back into the bridge.
    jclass type = env->FindClass(jni::SlashedName(name).c_str());
    std::optional<std::string> failure = jni::TakeException(env);
    if (!type && loader) {
        const Local<jstring> dotted(env, jni::NewString(env, name));
        type = static_cast<jclass>(
            env->CallStaticObjectMethod(ids.classClass, ids.forName, dotted.get(), JNI_TRUE, loader));
        failure = jni::TakeException(env);
    }
    if (!type) {
        log::Error("Java bridge: class {0} was not found: {1}", name, failure.value_or("(no exception)"));
        return nullptr;
    }
    const Local<jclass> local(env, type);
    ClassInfo* info = InfoFor(env, local.get());
    if (!info) log::Error("Java bridge: class {0} has no name: {1}", name, jni::TakeException(env).value_or(""));
    return info;
}

Object JvmBridge::FindClass(std::string_view className) {
    JNIEnv* env = Env();
    if (!env) return {};
    ClassInfo* info = state_->LoadClass(env, className);
    return info ? info->self : Object();
}

namespace {

// The ClassInfo of the target: the class itself for static calls and constructors, else the
// object's class (remembered in its reference).
ClassInfo* TargetClass(JNIEnv* env, JvmBridge::State& state, GlobalReference& target, CallKind kind) {
    if (kind != CallKind::Instance) {
        ClassInfo* own = target.ownClass.load(std::memory_order_acquire);
        // A class object that came from Java (getClass(), a field) is met here the first time.
        if (!own && env->IsInstanceOf(target.global, state.ids.classClass)) {
            own = state.InfoFor(env, static_cast<jclass>(target.global));
            target.ownClass.store(own, std::memory_order_release);
        }
        return own;
    }
    ClassInfo* info = target.type.load(std::memory_order_acquire);
    if (info) return info;
    const Local<jclass> type(env, env->GetObjectClass(target.global));
    info = state.InfoFor(env, type.get());
    if (info) target.type.store(info, std::memory_order_release);
    return info;
}

template <class Entry>
bool SameArguments(const Entry& entry, std::span<const Value> args) {
    if (entry.arguments.size() != args.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (entry.arguments[i] != KindOf(args[i])) return false;
    return true;
}

jvalue Invoke(JNIEnv* env, const jni::MethodEntry& method, CallKind kind, jobject target, const jvalue* args) {
    jvalue result{};
    const auto type = static_cast<jclass>(target);
    if (kind == CallKind::Constructor) {
        result.l = env->NewObjectA(type, method.id, args);
        return result;
    }
    const bool isStatic = kind == CallKind::Static;
    switch (method.returns) {
    case 'V':
        if (isStatic) env->CallStaticVoidMethodA(type, method.id, args);
        else env->CallVoidMethodA(target, method.id, args);
        break;
    case 'Z': result.z = isStatic ? env->CallStaticBooleanMethodA(type, method.id, args) : env->CallBooleanMethodA(target, method.id, args); break;
    case 'B': result.b = isStatic ? env->CallStaticByteMethodA(type, method.id, args) : env->CallByteMethodA(target, method.id, args); break;
    case 'C': result.c = isStatic ? env->CallStaticCharMethodA(type, method.id, args) : env->CallCharMethodA(target, method.id, args); break;
    case 'S': result.s = isStatic ? env->CallStaticShortMethodA(type, method.id, args) : env->CallShortMethodA(target, method.id, args); break;
    case 'I': result.i = isStatic ? env->CallStaticIntMethodA(type, method.id, args) : env->CallIntMethodA(target, method.id, args); break;
    case 'J': result.j = isStatic ? env->CallStaticLongMethodA(type, method.id, args) : env->CallLongMethodA(target, method.id, args); break;
    case 'F': result.f = isStatic ? env->CallStaticFloatMethodA(type, method.id, args) : env->CallFloatMethodA(target, method.id, args); break;
    case 'D': result.d = isStatic ? env->CallStaticDoubleMethodA(type, method.id, args) : env->CallDoubleMethodA(target, method.id, args); break;
    default: result.l = isStatic ? env->CallStaticObjectMethodA(type, method.id, args) : env->CallObjectMethodA(target, method.id, args);
    }
    return result;
}

}  // namespace

std::optional<Value> JvmBridge::CallMethod(const Object& target, CallKind kind, std::string_view method, Kind result,
                                           std::span<const Value> args) {
    auto* reference = static_cast<GlobalReference*>(target.Get());
    if (!reference) {
        log::Error("Java bridge: {0} {1} called on a null object", CallKindName(kind), method);
        return std::nullopt;
    }
    JNIEnv* env = Env();
    if (!env) return std::nullopt;
    ClassInfo* info = TargetClass(env, *state_, *reference, kind);
    if (!info) {
        log::Error("Java bridge: {0} {1} called on an object whose class is unknown: {2}", CallKindName(kind), method,
                   jni::TakeException(env).value_or("(not a class object)"));
        return std::nullopt;
    }

    const jni::MethodEntry* entry = info->methods.load(std::memory_order_acquire);
    while (entry && !(entry->kind == kind && entry->result == result && entry->name == method && SameArguments(*entry, args)))
        entry = entry->next;
    if (!entry) {
        entry = jni::ResolveMethod(env, *state_, *info, kind, method, result, args);
        if (!entry) return std::nullopt;
    }

    jni::Arguments values;
    std::string error;
    if (!values.Make(env, state_->ids, args, error)) {
        log::Error("Java bridge: {0}.{1}: {2}: {3}", info->name, method, error, jni::TakeException(env).value_or(""));
        return std::nullopt;
    }
    const jvalue answer = Invoke(env, *entry, kind, reference->global, values.Get());
    if (std::optional<std::string> thrown = jni::TakeException(env)) {
        if (kind == CallKind::Constructor || entry->returns == 'L' || entry->returns == '[')
            if (answer.l) env->DeleteLocalRef(answer.l);
        log::Error("Java exception in {0}.{1}: {2}", info->name, kind == CallKind::Constructor ? "<init>" : method, *thrown);
        return std::nullopt;
    }
    const char type = kind == CallKind::Constructor ? 'L' : entry->returns;
    std::optional<Value> converted = jni::FromJava(env, *state_, result, type, answer, error);
    if (!converted) {
        log::Error("Java bridge: {0}.{1}: {2} {3}", info->name, method, error, jni::TakeException(env).value_or(""));
    }
    return converted;
}

std::optional<Value> JvmBridge::ReadField(const Object& target, bool isStatic, std::string_view field, Kind kind) {
    auto* reference = static_cast<GlobalReference*>(target.Get());
    if (!reference) {
        log::Error("Java bridge: field {0} read from a null object", field);
        return std::nullopt;
    }
    JNIEnv* env = Env();
    if (!env) return std::nullopt;
    ClassInfo* info = TargetClass(env, *state_, *reference, isStatic ? CallKind::Static : CallKind::Instance);
    if (!info) {
        log::Error("Java bridge: field {0} read from an object whose class is unknown", field);
        return std::nullopt;
    }
    const jni::FieldEntry* entry = info->fields.load(std::memory_order_acquire);
    while (entry && !(entry->isStatic == isStatic && entry->kind == kind && entry->name == field)) entry = entry->next;
    if (!entry) {
        entry = jni::ResolveField(env, *state_, *info, isStatic, field, kind);
        if (!entry) return std::nullopt;
    }
    const jobject object = reference->global;
    const auto type = static_cast<jclass>(object);
    jvalue value{};
    switch (entry->type) {
    case 'Z': value.z = isStatic ? env->GetStaticBooleanField(type, entry->id) : env->GetBooleanField(object, entry->id); break;
    case 'B': value.b = isStatic ? env->GetStaticByteField(type, entry->id) : env->GetByteField(object, entry->id); break;
    case 'C': value.c = isStatic ? env->GetStaticCharField(type, entry->id) : env->GetCharField(object, entry->id); break;
    case 'S': value.s = isStatic ? env->GetStaticShortField(type, entry->id) : env->GetShortField(object, entry->id); break;
    case 'I': value.i = isStatic ? env->GetStaticIntField(type, entry->id) : env->GetIntField(object, entry->id); break;
    case 'J': value.j = isStatic ? env->GetStaticLongField(type, entry->id) : env->GetLongField(object, entry->id); break;
    case 'F': value.f = isStatic ? env->GetStaticFloatField(type, entry->id) : env->GetFloatField(object, entry->id); break;
    case 'D': value.d = isStatic ? env->GetStaticDoubleField(type, entry->id) : env->GetDoubleField(object, entry->id); break;
    default: value.l = isStatic ? env->GetStaticObjectField(type, entry->id) : env->GetObjectField(object, entry->id);
    }
    std::string error;
    std::optional<Value> converted = jni::FromJava(env, *state_, kind, entry->type, value, error);
    if (!converted)
        log::Error("Java bridge: field {0}.{1}: {2} {3}", info->name, field, error, jni::TakeException(env).value_or(""));
    return converted;
}

}  // namespace engine::java
