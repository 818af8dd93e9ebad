#pragma once
// Small JNI helpers of the bridge: the calling thread's environment, local references that
// delete themselves, strings in UTF-8, and pending exceptions turned into text.
#include <jni.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine::java::jni {

// The calling thread's environment; attaches a thread the VM does not know (and detaches it
// when the thread ends). Nullptr, logged, when attaching fails.
JNIEnv* ThreadEnv(JavaVM* vm);

// A local reference deleted at the end of its scope.
template <class T = jobject>
class Local {
public:
    Local(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    ~Local() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    Local(Local&& other) noexcept : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;
    Local& operator=(Local&&) = delete;

    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    JNIEnv* env_;
    T ref_;
};

// Java's UTF-16 as UTF-8 (null: ""); and back (a local reference; bytes that are not UTF-8
// become U+FFFD).
std::string ToUtf8(JNIEnv* env, jstring text);
jstring NewString(JNIEnv* env, std::string_view utf8);

// Calls of methods that do not throw in practice (reflection, the Java library's accessors),
// checked all the same: a thrown exception is cleared and the call answers null / `fallback`.
jobject CallObject(JNIEnv* env, jobject target, jmethodID method, ...);
jint CallInt(JNIEnv* env, jobject target, jmethodID method, jint fallback);

// When an exception is pending: clears it and answers its text ("java.lang.X: message").
std::optional<std::string> TakeException(JNIEnv* env);

// "a.b.C" from "a/b/C" or "a.b.C"; and the other way.
std::string DottedName(std::string_view name);
std::string SlashedName(std::string_view name);
// A JNI type descriptor ("I", "[I", "Ljava/lang/String;") from Class.getName()'s form.
std::string DescriptorOf(std::string_view javaName);

}  // namespace engine::java::jni
