#pragma once
// The Java bridge on JNI, over the Java VM of this process: one started here (tests, a desktop
// configured with a JVM) or the one the process runs in (a phone, from JNI_OnLoad).
//
// The engine's own Java classes (package dalbo.engine: NativeInvocationHandler for proxies,
// NativeMessages for messages to scene objects, EnginePlayer with the current activity) must be
// on the VM's class path; without them proxies and messages are unavailable (logged) and the
// rest works.
//
// Ids: a class's method and field ids are looked up once per class, name and argument kinds
// and kept; class lookups are kept by name. Classes not found by the thread's own loader are
// looked up with the loader of the engine's classes (on Android, threads attached from native
// code only see the system's classes).
//
// Threads: a thread that calls in is attached on first use and detached when it ends; threads
// the VM already knows (its own, or the one that started it) are left as they are. One bridge
// at a time per process.
#include "engine/java/JavaBridge.h"

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class MainThreadDispatcher;
}

namespace engine::java {

struct JvmOptions {
    std::vector<std::string> classPath;  // folders and jars
    std::vector<std::string> options;    // further VM options, e.g. "-Xcheck:jni"
};

class JvmBridge final : public Bridge {
public:
    // Starts a VM in this process, or takes the one already running here. Nullptr (logged)
    // when no VM can be had or a bridge exists already.
    static std::unique_ptr<JvmBridge> Start(const JvmOptions& options);
    // Over a VM the process already runs in.
    static std::unique_ptr<JvmBridge> Attach(JavaVM* vm);
    ~JvmBridge() override;
    JvmBridge(const JvmBridge&) = delete;
    JvmBridge& operator=(const JvmBridge&) = delete;

    JavaVM* Vm() const;
    // The calling thread's environment, attaching the thread if needed (nullptr, logged, when
    // it cannot be attached).
    JNIEnv* Env() const;

    // Where messages from Java (dalbo.engine.NativeMessages.send) are posted; each calls the
    // named object's operation (engine::SendMessage) when the dispatcher drains. Null drops
    // them with a warning. Clear it before the dispatcher goes. Any thread.
    void SetMessageDispatcher(MainThreadDispatcher* dispatcher);

    // The JNI reference an Object holds (nullptr for a null Object), for hand-written JNI.
    static jobject Raw(const Object& object);

    Object FindClass(std::string_view className) override;
    Object Implement(std::string_view interfaceName, InvokeHandler handler) override;

    struct State;

protected:
    std::optional<Value> CallMethod(const Object& target, CallKind kind, std::string_view method, Kind result,
                                    std::span<const Value> args) override;
    std::optional<Value> ReadField(const Object& target, bool isStatic, std::string_view field, Kind kind) override;

private:
    explicit JvmBridge(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

}  // namespace engine::java
