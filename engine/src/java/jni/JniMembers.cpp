/*
 * Finds Java methods, constructors and fields through reflection and turns them into JNI ids kept
 * in the class's cache. A resolver lists or looks up candidates, compares their types with the
 * wanted kinds through ArgumentFits and ResultFits, and builds an entry with the id and the first
 * letter of the type, which FromJava later needs. Publish then puts the entry at the head of the
 * class's linked list, under the write lock. Nothing is cached for a failed search, which ends in
 * a log message and null.
 */
#include "JniMembers.h"

#include "JniConvert.h"

#include "engine/core/Log.h"

#include <string>

namespace engine::java::jni {
namespace {

// A public static method has modifiers 0x0001 | 0x0008 = 0x0009, and 0x0009 & 0x0008 is not zero;
// a plain public one gives zero.
constexpr jint kStatic = 0x0008;  // java.lang.reflect.Modifier.STATIC

// Puts a reflected class into descriptor form, the one that ArgumentFits and ResultFits compare
// against.
std::string DescriptorOfClass(JNIEnv* env, const LibraryIds& ids, jclass type) {
    const Local<jstring> name(env, static_cast<jstring>(CallObject(env, type, ids.className)));
    return DescriptorOf(ToUtf8(env, name.get()));
}

// For log messages only: a text and an int give "text, int", no arguments an empty string.
std::string KindList(std::span<const Value> args) {
    std::string out;
    for (const Value& arg : args) out += (out.empty() ? "" : ", ") + std::string(KindName(KindOf(arg)));
    return out;
}

// Whether the parameters fit the arguments.
bool ParametersFit(JNIEnv* env, const LibraryIds& ids, jobjectArray parameters, std::span<const Value> args) {
    // A differing count rules a candidate out before any parameter is read. No parameter array
    // counts as no match, even without arguments.
    if (!parameters || env->GetArrayLength(parameters) != static_cast<jsize>(args.size())) return false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Local<jclass> parameter(env, static_cast<jclass>(env->GetObjectArrayElement(parameters, static_cast<jsize>(i))));
        if (env->ExceptionCheck()) return false;
        // The descriptor settles primitives, texts and arrays; the class itself goes along for the
        // instance test on objects.
        if (!ArgumentFits(env, args[i], DescriptorOfClass(env, ids, parameter.get()), parameter.get())) return false;
    }
    return true;
}

// Adds an entry to the front of a list that can be walked without the lock. Entries are never
// changed or removed here once published, so the returned pointer lasts as long as `owned` keeps
// it.
template <class Entry>
const Entry* Publish(ClassInfo& type, std::atomic<const Entry*>& head, std::vector<std::unique_ptr<Entry>>& owned,
                     std::unique_ptr<Entry> entry) {
    std::lock_guard lock(type.writeLock);
    // Relaxed is enough, as only holders of writeLock store the head.
    entry->next = head.load(std::memory_order_relaxed);
    const Entry* published = entry.get();
    // Ownership is settled before the entry becomes visible: if push_back throws, the list does
    // not yet point at an entry about to be freed.
    owned.push_back(std::move(entry));
    // Release order makes the finished entry, its `next` included, visible to a thread that loads
    // the head with acquire.
    head.store(published, std::memory_order_release);
    return published;
}

}  // namespace

// Tries the candidates in the order reflection lists them and takes the first that fits; overloads
// are not ranked as the Java compiler would. For a constructor neither `name` nor `result` takes
// part in the choice.
const MethodEntry* ResolveMethod(JNIEnv* env, JvmBridge::State& state, ClassInfo& type, CallKind kind,
                                 std::string_view name, Kind result, std::span<const Value> args) {
    const LibraryIds& ids = state.ids;
    const bool isConstructor = kind == CallKind::Constructor;
    const Local<jobjectArray> candidates(
        env, static_cast<jobjectArray>(env->CallObjectMethod(type.global, isConstructor ? ids.getConstructors : ids.getMethods)));
    if (std::optional<std::string> thrown = TakeException(env)) {
        log::Error("Java bridge: the methods of {0} could not be listed: {1}", type.name, *thrown);
        return nullptr;
    }
    const jsize count = candidates ? env->GetArrayLength(candidates.get()) : 0;
    std::string returnsOther;  // the return type of a method that fits but for its result
    for (jsize i = 0; i < count; ++i) {
        const Local<jobject> candidate(env, env->GetObjectArrayElement(candidates.get(), i));
        if (env->ExceptionCheck()) break;
        if (!isConstructor) {
            const Local<jstring> candidateName(env, static_cast<jstring>(CallObject(env, candidate.get(), ids.methodName)));
            if (ToUtf8(env, candidateName.get()) != name) continue;
            const bool candidateStatic = (CallInt(env, candidate.get(), ids.methodModifiers, 0) & kStatic) != 0;
            // Static and instance methods are called through different JNI functions, so one must
            // not stand in for the other.
            if (candidateStatic != (kind == CallKind::Static)) continue;
        }
        const Local<jobjectArray> parameters(
            env, static_cast<jobjectArray>(
                     CallObject(env, candidate.get(), isConstructor ? ids.constructorParameters : ids.methodParameters)));
        if (!ParametersFit(env, ids, parameters.get(), args)) continue;
        // A constructor has no return type to read; the letter marks its answer, the new object,
        // as a reference.
        std::string returns = "L";
        if (!isConstructor) {
            const Local<jclass> returnType(env, static_cast<jclass>(CallObject(env, candidate.get(), ids.methodReturnType)));
            returns = DescriptorOfClass(env, ids, returnType.get());
            if (!ResultFits(result, returns)) {
                // Kept for the error message only. The search goes on, since reflection can list
                // methods with the same name and parameters but different return types.
                returnsOther = returns;
                continue;
            }
        }
        if (std::optional<std::string> thrown = TakeException(env)) {
            log::Error("Java bridge: the methods of {0} could not be read: {1}", type.name, *thrown);
            return nullptr;
        }
        auto entry = std::make_unique<MethodEntry>();
        entry->name = std::string(name);
        entry->kind = kind;
        // The argument kinds are part of the entry, so the same name called with other kinds is
        // resolved on its own.
        for (const Value& arg : args) entry->arguments.push_back(KindOf(arg));
        entry->result = result;
        entry->id = env->FromReflectedMethod(candidate.get());
        // One letter is enough for FromJava: "Ljava/lang/String;" becomes L, "[I" a bracket, "I"
        // stays I.
        entry->returns = returns[0];
        entry->next = nullptr;
        return Publish(type, type.methods, type.ownedMethods, std::move(entry));
    }
    // Also reached by the break above. With an exception pending the list was not read to its end,
    // so saying that no such method exists would mislead.
    if (std::optional<std::string> thrown = TakeException(env)) {
        log::Error("Java bridge: the methods of {0} could not be read: {1}", type.name, *thrown);
        return nullptr;
    }
    const char* what = kind == CallKind::Static ? "static method " : kind == CallKind::Instance ? "method " : "constructor";
    // A method that matched in all but its result is the more useful thing to report.
    if (!returnsOther.empty())
        log::Error("Java bridge: {0}.{1} returns {2}, which is not a {3}", type.name, name, returnsOther, KindName(result));
    else
        log::Error("Java bridge: class {0} has no public {1}{2}({3})", type.name, what, isConstructor ? "" : name,
                   KindList(args));
    return nullptr;
}

// The class nearest to `type` that declares the name wins. If that field then has the wrong type
// or is static when it should not be, the search does not continue further up.
const FieldEntry* ResolveField(JNIEnv* env, JvmBridge::State& state, ClassInfo& type, bool isStatic,
                               std::string_view name, Kind kind) {
    const LibraryIds& ids = state.ids;
    const Local<jstring> nameText(env, NewString(env, name));
    // Declared fields of the class, then of its superclasses (private ones too).
    jclass current = static_cast<jclass>(env->NewLocalRef(type.global));
    jobject field = nullptr;
    // Ends with the field found or with `current` null, once java.lang.Object has no superclass to
    // give. The references are handled by hand because `current` changes owner at each step.
    while (current && !field) {
        field = env->CallObjectMethod(current, ids.getDeclaredField, nameText.get());
        if (env->ExceptionCheck()) {
            env->ExceptionClear();  // NoSuchFieldException: try the superclass
            field = nullptr;
        }
        if (!field) {
            const jclass parent = static_cast<jclass>(CallObject(env, current, ids.getSuperclass));
            env->DeleteLocalRef(current);
            current = parent;
        }
    }
    // Still set only when the field was found; the walk to the top has already deleted the others.
    if (current) env->DeleteLocalRef(current);
    if (!field) {
        log::Error("Java bridge: class {0} has no field {1}", type.name, name);
        return nullptr;
    }
    const Local<jobject> found(env, field);
    const bool foundStatic = (CallInt(env, found.get(), ids.fieldModifiers, 0) & kStatic) != 0;
    const Local<jclass> fieldType(env, static_cast<jclass>(CallObject(env, found.get(), ids.fieldType)));
    const std::string descriptor = DescriptorOfClass(env, ids, fieldType.get());
    if (std::optional<std::string> thrown = TakeException(env)) {
        log::Error("Java bridge: field {0}.{1} could not be read: {2}", type.name, name, *thrown);
        return nullptr;
    }
    if (foundStatic != isStatic) {
        log::Error("Java bridge: field {0}.{1} is {2}static", type.name, name, foundStatic ? "" : "not ");
        return nullptr;
    }
    // Void is refused separately, because ResultFits accepts it for any type, which makes sense
    // for a method's ignored result but not for a field.
    if (!ResultFits(kind, descriptor) || kind == Kind::Void) {
        log::Error("Java bridge: field {0}.{1} is of type {2}, which is not a {3}", type.name, name, descriptor, KindName(kind));
        return nullptr;
    }
    auto entry = std::make_unique<FieldEntry>();
    entry->name = std::string(name);
    entry->isStatic = isStatic;
    entry->kind = kind;
    // JNI ids are not subject to Java's access checks, so private fields need no setAccessible.
    entry->id = env->FromReflectedField(found.get());
    entry->type = descriptor[0];
    entry->next = nullptr;
    return Publish(type, type.fields, type.ownedFields, std::move(entry));
}

}  // namespace engine::java::jni
