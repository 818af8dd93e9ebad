#include "JniSupport.h"

#include "engine/core/Log.h"
#include "render/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <vector>

namespace engine::java::jni {
namespace {

// The thread's attachment; a thread attached here is detached when it ends.
struct Attachment {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    bool attachedHere = false;

    ~Attachment() {
        if (attachedHere) vm->DetachCurrentThread();
    }
};

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

JNIEnv* ThreadEnv(JavaVM* vm) {
    thread_local Attachment attachment;
    if (attachment.env && attachment.vm == vm) return attachment.env;
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_EDETACHED) {
        JavaVMAttachArgs arguments{JNI_VERSION_1_6, const_cast<char*>("native thread"), nullptr};
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &arguments) != JNI_OK) {
            log::Error("Java bridge: this thread could not be attached to the Java VM");
            return nullptr;
        }
        attachment.attachedHere = true;
    } else if (state != JNI_OK) {
        log::Error("Java bridge: the Java VM does not offer JNI 1.6 to this thread");
        return nullptr;
    }
    attachment.vm = vm;
    attachment.env = env;
    return env;
}

std::string ToUtf8(JNIEnv* env, jstring text) {
    if (!text) return "";
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t code = units[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        AppendUtf8(out, code);
    }
    return out;
}

jstring NewString(JNIEnv* env, std::string_view utf8) {
    std::vector<jchar> units;
    units.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t code = NextCodePoint(utf8, i);
        if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;  // not a character: no lone surrogate
        if (code >= 0x10000) {
            units.push_back(static_cast<jchar>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(code));
        }
    }
    jstring made = env->NewString(units.data(), static_cast<jsize>(units.size()));
    return env->ExceptionCheck() ? nullptr : made;  // out of memory: the exception stays for the caller
}

jobject CallObject(JNIEnv* env, jobject target, jmethodID method, ...) {
    va_list args;
    va_start(args, method);
    jobject result = env->CallObjectMethodV(target, method, args);
    va_end(args);
    if (!env->ExceptionCheck()) return result;
    env->ExceptionClear();
    if (result) env->DeleteLocalRef(result);
    return nullptr;
}

jint CallInt(JNIEnv* env, jobject target, jmethodID method, jint fallback) {
    const jint result = env->CallIntMethod(target, method);
    if (!env->ExceptionCheck()) return result;
    env->ExceptionClear();
    return fallback;
}

std::optional<std::string> TakeException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return std::nullopt;
    const Local<jthrowable> thrown(env, env->ExceptionOccurred());
    env->ExceptionClear();
    const Local<jclass> throwable(env, env->FindClass("java/lang/Throwable"));
    const jmethodID toString = throwable ? env->GetMethodID(throwable.get(), "toString", "()Ljava/lang/String;") : nullptr;
    if (!toString) {
        env->ExceptionClear();
        return "(the exception's text could not be read)";
    }
    const Local<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(thrown.get(), toString)));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "(the exception's text could not be read)";
    }
    return ToUtf8(env, text.get());
}

std::string DottedName(std::string_view name) {
    std::string out(name);
    std::replace(out.begin(), out.end(), '/', '.');
    return out;
}

std::string SlashedName(std::string_view name) {
    std::string out(name);
    std::replace(out.begin(), out.end(), '.', '/');
    return out;
}

std::string DescriptorOf(std::string_view javaName) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> primitives = {{{"void", "V"},
                                                                                               {"boolean", "Z"},
                                                                                               {"byte", "B"},
                                                                                               {"char", "C"},
                                                                                               {"short", "S"},
                                                                                               {"int", "I"},
                                                                                               {"long", "J"},
                                                                                               {"float", "F"},
                                                                                               {"double", "D"}}};
    for (const auto& [name, descriptor] : primitives)
        if (javaName == name) return std::string(descriptor);
    if (!javaName.empty() && javaName[0] == '[') return SlashedName(javaName);
    return "L" + SlashedName(javaName) + ";";
}

}  // namespace engine::java::jni
