// The native side of the engine's Java classes: proxies (dalbo.engine.NativeInvocationHandler)
// and messages to scene objects (dalbo.engine.NativeMessages).
#include "JniConvert.h"
#include "JniState.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/scene/GameObject.h"

#include <exception>
#include <optional>

namespace engine::java {
namespace jni {
namespace {

constexpr const char* kHandlerClass = "dalbo/engine/NativeInvocationHandler";
constexpr const char* kMessagesClass = "dalbo/engine/NativeMessages";

// Entry point from Java for a call on a proxy; `id` is the key that Implement gave it. It finds
// the handler, unboxes the arguments, runs the handler on the calling thread and boxes its answer.
// Each failure is logged and answered with null.
jobject JNICALL InvokeNative(JNIEnv* env, jclass, jlong id, jstring interfaceText, jstring methodText, jobjectArray argsArray) {
    JvmBridge::State* state = currentState.load();
    const std::string method = ToUtf8(env, methodText);
    const std::string interfaceName = ToUtf8(env, interfaceText);
    if (!state) {
        log::Warning("Java bridge: {0}.{1} called on a proxy after the bridge was shut down", interfaceName, method);
        return nullptr;
    }
    // A shared copy is taken under the lock and used outside it. The handler then stays alive if
    // the proxy is released during the call, and it can itself call Implement, which needs the
    // same lock.
    std::shared_ptr<const Bridge::InvokeHandler> handler;
    {
        std::lock_guard lock(state->proxiesLock);
        auto found = state->proxies.find(id);
        if (found != state->proxies.end()) handler = found->second;
    }
    if (!handler) {
        log::Warning("Java bridge: {0}.{1} called on a proxy whose native side was released; ignored", interfaceName, method);
        return nullptr;
    }
    std::vector<Value> args;
    // Java's proxies pass null instead of an empty array for a method without parameters.
    const jsize count = argsArray ? env->GetArrayLength(argsArray) : 0;
    args.reserve(static_cast<std::size_t>(count));
    for (jsize i = 0; i < count; ++i) {
        // Unbox leaves the reference to its caller, so it is freed here after each argument.
        const Local<jobject> arg(env, env->GetObjectArrayElement(argsArray, i));
        args.push_back(Unbox(env, *state, arg.get()));
    }
    if (std::optional<std::string> thrown = TakeException(env)) {
        log::Error("Java bridge: the arguments of {0}.{1} could not be read: {2}", interfaceName, method, *thrown);
        return nullptr;
    }
    // Stays empty if the handler gives no value; Box turns that into null, which is what a void
    // method returns.
    Value answer;
    // Nothing may unwind into the VM.
    try {
        answer = (*handler)(method, args);
    } catch (const std::exception& error) {
        log::Error("native handler of {0}.{1} failed: {2}", interfaceName, method, error.what());
        return nullptr;
    } catch (...) {
        log::Error("native handler of {0}.{1} failed", interfaceName, method);
        return nullptr;
    }
    if (env->ExceptionCheck()) env->ExceptionClear();  // the handler's own calls report theirs
    jobject boxed = Box(env, state->ids, answer);
    if (std::optional<std::string> thrown = TakeException(env)) {
        log::Error("Java bridge: the answer of {0}.{1} could not be made: {2}", interfaceName, method, *thrown);
        return nullptr;
    }
    // A local reference returned from a native method passes to the VM, so it is not deleted here.
    return boxed;
}

// Hands a message from any Java thread over to the main thread and returns without waiting for it
// to be handled.
void JNICALL SendNativeMessage(JNIEnv* env, jclass, jstring objectText, jstring operationText, jstring argumentText) {
    const std::string objectName = ToUtf8(env, objectText);
    const std::string operation = ToUtf8(env, operationText);
    std::optional<std::string> argument;
    // A null argument stays nullopt, so the receiver can tell no argument from an empty text.
    if (argumentText) argument = ToUtf8(env, argumentText);
    JvmBridge::State* state = currentState.load();
    MainThreadDispatcher* dispatcher = state ? state->dispatcher.load() : nullptr;
    if (!dispatcher) {
        log::Warning("Java bridge: message {0} for \"{1}\" dropped: no main-thread dispatcher is set", operation, objectName);
        return;
    }
    // Captured by value as C++ strings: the Java references end with this call, and the task runs
    // later, on another thread.
    dispatcher->Post([objectName, operation, argument] { engine::SendMessage(objectName, operation, argument); });
}

// Returns a global reference, which the caller owns, because a local one would end with the
// current native frame. A missing class is logged and its exception cleared.
jclass GlobalEngineClass(JNIEnv* env, const char* name) {
    const Local<jclass> local(env, env->FindClass(name));
    if (std::optional<std::string> thrown = TakeException(env)) {
        log::Error("Java bridge: the engine's class {0} is not on the class path ({1}); Java proxies and messages "
                   "to scene objects are unavailable",
                   DottedName(name), *thrown);
        return nullptr;
    }
    return static_cast<jclass>(env->NewGlobalRef(local.get()));
}

}  // namespace

// Binds the two native functions to their Java classes and fills the handler fields of `state`.
// Must run on a thread where FindClass sees the application's classes; one attached from native
// code usually sees only the system's. When only the messages class fails, the result is false but
// handlerClass and loader stay set, so Implement still works.
bool RegisterNatives(JNIEnv* env, JvmBridge::State& state) {
    state.handlerClass = GlobalEngineClass(env, kHandlerClass);
    if (!state.handlerClass) return false;
    const JNINativeMethod handlerMethods[] = {
        {const_cast<char*>("invokeNative"),
         const_cast<char*>("(JLjava/lang/String;Ljava/lang/String;[Ljava/lang/Object;)Ljava/lang/Object;"),
         reinterpret_cast<void*>(&InvokeNative)}};
    state.handlerCreate =
        env->GetStaticMethodID(state.handlerClass, "create", "(Ljava/lang/Class;J)Ljava/lang/Object;");
    // The exception check comes first, because RegisterNatives must not be called while a failed
    // method lookup is pending.
    if (env->ExceptionCheck() || env->RegisterNatives(state.handlerClass, handlerMethods, 1) != JNI_OK) {
        log::Error("Java bridge: {0} does not match this engine: {1}", DottedName(kHandlerClass),
                   TakeException(env).value_or(""));
        env->DeleteGlobalRef(state.handlerClass);
        // Implement tests this field to learn whether proxies are available, so it must not keep a
        // deleted reference.
        state.handlerClass = nullptr;
        return false;
    }
    // The loader of the engine's classes finds the application's classes on any thread.
    state.loader = [&]() -> jobject {
        const Local<jobject> loader(env, env->CallObjectMethod(state.handlerClass, state.ids.getClassLoader));
        // Not having a loader is no failure of the registration; the field is just left null.
        if (env->ExceptionCheck() || !loader) {
            env->ExceptionClear();
            return nullptr;
        }
        return env->NewGlobalRef(loader.get());
    }();

    const Local<jclass> messages(env, env->FindClass(kMessagesClass));
    const JNINativeMethod messageMethods[] = {
        {const_cast<char*>("send"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&SendNativeMessage)}};
    // A failed FindClass leaves null and an exception; the null skips the registration, and
    // TakeException below clears the exception.
    if (!messages || env->RegisterNatives(messages.get(), messageMethods, 1) != JNI_OK) {
        log::Error("Java bridge: {0} is missing or does not match this engine: {1}", DottedName(kMessagesClass),
                   TakeException(env).value_or(""));
        return false;
    }
    return true;
}

}  // namespace jni

// Creates a Java proxy for the interface whose calls arrive in InvokeNative. An empty Object means
// failure; the handler is then not kept.
Object JvmBridge::Implement(std::string_view interfaceName, InvokeHandler handler) {
    JNIEnv* env = Env();
    if (!env) return {};
    if (!state_->handlerClass) {
        log::Error("Java bridge: {0} cannot be implemented: the engine's Java classes are not on the class path",
                   interfaceName);
        return {};
    }
    const Object type = FindClass(interfaceName);
    if (!type) return {};
    // Typed as jlong because it is passed through varargs to a Java long, which is read back as 64
    // bits.
    jlong id = 0;
    {
        std::lock_guard lock(state_->proxiesLock);
        // Counting up under the lock means an id is not given out twice, so a late call on a
        // released proxy cannot reach a newer handler.
        id = ++state_->lastProxy;
        // Registered before the Java object exists, so that a call made as soon as the proxy is
        // created already finds its handler.
        state_->proxies.emplace(id, std::make_shared<const InvokeHandler>(std::move(handler)));
    }
    const auto forget = [state = state_.get(), id] {
        // The Object may outlive the bridge, so the raw pointer is compared with the current state
        // before it is used.
        if (jni::currentState.load() != state) return;
        std::lock_guard lock(state->proxiesLock);
        state->proxies.erase(id);
    };
    const jni::Local<jobject> proxy(env, env->CallStaticObjectMethod(state_->handlerClass, state_->handlerCreate, Raw(type), id));
    if (std::optional<std::string> thrown = jni::TakeException(env)) {
        forget();
        log::Error("Java bridge: {0} could not be implemented: {1}", interfaceName, *thrown);
        return {};
    }
    auto reference = std::make_shared<jni::GlobalReference>(state_->vm, env->NewGlobalRef(proxy.get()));
    // Once this has run, a proxy still held by Java gets null and a warning from InvokeNative.
    reference->onRelease = forget;
    return Object(std::move(reference));
}

}  // namespace engine::java
