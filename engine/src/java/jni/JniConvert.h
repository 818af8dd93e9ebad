#pragma once
// Values to Java and back: the arguments of a call, its result, a proxy's arguments (boxed) and
// answer.
#include "JniState.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine::java::jni {

// Whether an argument can go to a parameter of this descriptor (class: the parameter's class).
bool ArgumentFits(JNIEnv* env, const Value& argument, std::string_view descriptor, jclass parameter);
// Whether a method returning / a field of `descriptor` can answer `kind`.
bool ResultFits(Kind kind, std::string_view descriptor);

// The arguments of one call as JNI values; the local references made for them go with it.
class Arguments {
public:
    // False (with `error`) when one could not be made (an exception is then pending).
    bool Make(JNIEnv* env, const LibraryIds& ids, std::span<const Value> values, std::string& error);
    ~Arguments();

    const jvalue* Get() const { return values_; }

private:
    static constexpr std::size_t kInline = 8;
    JNIEnv* env_ = nullptr;
    jvalue inline_[kInline]{};
    std::unique_ptr<jvalue[]> heap_;
    jvalue* values_ = inline_;
    std::size_t count_ = 0;
    bool ownsLocal_[kInline]{};
    std::unique_ptr<bool[]> ownsLocalHeap_;
};

// A reference Value (text, object, arrays, list) as a new local reference; null for the rest.
jobject ToJava(JNIEnv* env, const LibraryIds& ids, const Value& value);
// A primitive or reference Value boxed as java.lang.Boolean, Integer, ... (a local reference).
jobject Box(JNIEnv* env, const LibraryIds& ids, const Value& value);

// A result of the JNI type `type` (descriptor letter) as a Value of `kind`. A reference result
// is a local reference that this deletes. Nullopt, with `error`, when it does not fit (an
// exception may then be pending).
std::optional<Value> FromJava(JNIEnv* env, JvmBridge::State& state, Kind kind, char type, jvalue value,
                              std::string& error);
// A proxy argument: boxed primitives unboxed, strings and string or int arrays converted,
// anything else an Object. `value` stays the caller's.
Value Unbox(JNIEnv* env, JvmBridge::State& state, jobject value);
// A new Object holding a global reference to `local` (which stays the caller's).
Object Wrap(JNIEnv* env, JavaVM* vm, jobject local);

}  // namespace engine::java::jni
