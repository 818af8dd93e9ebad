#pragma once
// The engine's bridge to a Java runtime (the Android side of a phone build): find classes by
// name, create objects, call instance and static methods by name, read fields, and implement a
// Java interface by a proxy whose calls come back into C++.
//
//   java::Bridge& bridge = *engine::Platform().java;
//   java::Object helper = bridge.New("com.example.Player");
//   bridge.Call(helper, "play", std::string("/data/song.mp4"));         // bool: it ran
//   std::optional<bool> busy = bridge.Call<bool>(helper, "isBusy");
//   std::optional<std::int64_t> free = bridge.CallStatic<std::int64_t>("com.example.Disk", "free");
//
// Methods are picked by name and by the kinds of the arguments (an int argument matches an int
// parameter, a text a String, CharSequence or Object one, an Object any reference parameter
// it is an instance of, nullptr any reference parameter); the result's C++ type must fit the
// method's return type (a long result also takes an int method). The pick is cached per class,
// name and argument kinds; overloads that differ only in reference parameter types are not
// told apart. A Java null comes back as "" for texts, an empty list or array, or a null Object.
//
// Failures never throw and never leave a Java exception pending: a missing class, method or
// field, a result of the wrong kind and an exception thrown in Java are logged as errors naming
// the class, the member and the exception's text, and the call answers false / nullopt / a null
// Object. Every operation may be called from any thread (the bridge attaches the thread).
#include "engine/java/JavaValue.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine::java {

// A typed call's answer: whether a void call ran, else the value (nullopt on failure).
template <class R>
using Result = std::conditional_t<std::is_void_v<R>, bool, std::optional<R>>;

enum class CallKind { Instance, Static, Constructor };

class Bridge {
public:
    // A proxy's handler: the Java method's name and its arguments (boxed primitives arrive
    // unboxed: Integer as int, Boolean as bool, ...). Its answer is the Java method's result
    // (std::monostate for void; boxed for a primitive return type). Runs on the Java thread
    // that called the proxy.
    using InvokeHandler = std::function<Value(const std::string& method, const std::vector<Value>& args)>;

    virtual ~Bridge() = default;

    // The class object ("java.util.ArrayList", nested classes "a.b.Outer$Inner"); a null
    // Object (logged) when there is none.
    virtual Object FindClass(std::string_view className) = 0;

    // A Java object implementing the interface; its calls go to `handler` for as long as a
    // copy of the returned Object lives in C++ (later calls are logged and answer null).
    // java.lang.Object's equals, hashCode and toString are answered by the proxy itself.
    virtual Object Implement(std::string_view interfaceName, InvokeHandler handler) = 0;

    template <class... A>
    Object New(std::string_view className, A&&... args) {
        const Object type = FindClass(className);
        if (!type) return {};
        return New(type, std::forward<A>(args)...);
    }
    template <class... A>
    Object New(const Object& type, A&&... args) {
        const std::array<Value, sizeof...(A)> values{ToValue(std::forward<A>(args))...};
        std::optional<Value> made = CallMethod(type, CallKind::Constructor, "<init>", Kind::Object, values);
        return made ? std::get<Object>(std::move(*made)) : Object();
    }

    template <class R = void, class... A>
    Result<R> Call(const Object& target, std::string_view method, A&&... args) {
        const std::array<Value, sizeof...(A)> values{ToValue(std::forward<A>(args))...};
        return Typed<R>(CallMethod(target, CallKind::Instance, method, ResultKind<R>(), values));
    }
    template <class R = void, class... A>
    Result<R> CallStatic(const Object& type, std::string_view method, A&&... args) {
        const std::array<Value, sizeof...(A)> values{ToValue(std::forward<A>(args))...};
        return Typed<R>(CallMethod(type, CallKind::Static, method, ResultKind<R>(), values));
    }
    template <class R = void, class... A>
    Result<R> CallStatic(std::string_view className, std::string_view method, A&&... args) {
        const Object type = FindClass(className);
        if (!type) return Typed<R>(std::nullopt);
        return CallStatic<R>(type, method, std::forward<A>(args)...);
    }

    // The same with arguments already made into Values.
    template <class R = void>
    Result<R> CallWith(const Object& target, CallKind kind, std::string_view method, std::span<const Value> args) {
        return Typed<R>(CallMethod(target, kind, method, ResultKind<R>(), args));
    }

    template <class R>
    std::optional<R> GetField(const Object& target, std::string_view field) {
        return Typed<R>(ReadField(target, false, field, KindOfType<R>::value));
    }
    template <class R>
    std::optional<R> GetStaticField(const Object& type, std::string_view field) {
        return Typed<R>(ReadField(type, true, field, KindOfType<R>::value));
    }
    template <class R>
    std::optional<R> GetStaticField(std::string_view className, std::string_view field) {
        const Object type = FindClass(className);
        if (!type) return std::nullopt;
        return GetStaticField<R>(type, field);
    }

protected:
    // `target` is the object (Instance) or the class object (Static, Constructor). The answer
    // holds a Value of `result`'s alternative (std::monostate for Void), nullopt on failure.
    virtual std::optional<Value> CallMethod(const Object& target, CallKind kind, std::string_view method, Kind result,
                                            std::span<const Value> args) = 0;
    virtual std::optional<Value> ReadField(const Object& target, bool isStatic, std::string_view field, Kind kind) = 0;

private:
    template <class R>
    static constexpr Kind ResultKind() {
        if constexpr (std::is_void_v<R>) return Kind::Void;
        else return KindOfType<R>::value;
    }
    template <class R>
    static Result<R> Typed(std::optional<Value> value) {
        if constexpr (std::is_void_v<R>) {
            return value.has_value();
        } else {
            if (!value) return std::nullopt;
            if (R* typed = std::get_if<R>(&*value)) return std::move(*typed);
            return std::nullopt;
        }
    }
};

}  // namespace engine::java
