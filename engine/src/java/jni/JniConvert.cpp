/*
 * Translates between the engine's Value and JNI values in both directions, for calls into Java and
 * for proxies called from it. ArgumentFits and ResultFits judge a candidate member by its
 * descriptor; Arguments::Make then lays out the arguments and FromJava reads the result, picking
 * the union member by the descriptor's first letter. The two sides must agree: whatever the checks
 * accept, Make and FromJava have to be able to carry. For proxies, Unbox turns the incoming
 * objects into Values and Box turns the answer back. Failures come out as an error text or as a
 * pending Java exception.
 */
#include "JniConvert.h"

#include <array>

namespace engine::java::jni {
namespace {

// The match is by exact text and knows nothing of subclasses, so each caller spells out the
// supertypes it accepts.
bool IsOneOf(std::string_view descriptor, std::initializer_list<std::string_view> accepted) {
    for (std::string_view one : accepted)
        if (descriptor == one) return true;
    return false;
}

// Class descriptors start with L and array descriptors with a bracket: "Ljava/lang/String;" and
// "[I" are references, "I" is not. An empty descriptor counts as no reference.
bool IsReference(std::string_view descriptor) {
    return !descriptor.empty() && (descriptor[0] == 'L' || descriptor[0] == '[');
}

// The cast relies on every non-empty Object holding a GlobalReference, as Wrap makes them. The
// result is borrowed: it must not be deleted, and it lasts only as long as the Object keeps its
// reference.
jobject RawOf(const Object& object) {
    auto* reference = static_cast<GlobalReference*>(object.Get());
    return reference ? reference->global : nullptr;
}

// Builds a String[] as a local reference that passes to the caller. On failure the half-filled
// array is deleted and null comes back.
jobjectArray TextArray(JNIEnv* env, const LibraryIds& ids, const std::vector<std::string>& texts) {
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), ids.stringClass, nullptr);
    if (env->ExceptionCheck() || !array) return nullptr;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Freed at the end of each round, since the array keeps the string alive; otherwise a long
        // list would fill the VM's table of local references.
        const Local<jstring> text(env, NewString(env, texts[i]));
        if (!text) {
            env->DeleteLocalRef(array);
            return nullptr;
        }
        env->SetObjectArrayElement(array, static_cast<jsize>(i), text.get());
        if (env->ExceptionCheck()) {
            env->DeleteLocalRef(array);
            return nullptr;
        }
    }
    return array;
}

// Same contract as TextArray, but for a java.util.ArrayList. The number of texts goes to the
// constructor as the capacity, so the list need not grow while it is filled.
jobject ArrayListOf(JNIEnv* env, const LibraryIds& ids, const std::vector<std::string>& texts) {
    jobject list = env->NewObject(ids.arrayListClass, ids.arrayListNew, static_cast<jint>(texts.size()));
    if (env->ExceptionCheck() || !list) return nullptr;
    for (const std::string& item : texts) {
        const Local<jstring> text(env, NewString(env, item));
        if (!text) {
            env->DeleteLocalRef(list);
            return nullptr;
        }
        // The boolean that add returns says nothing useful for an ArrayList; only an exception
        // counts as failure.
        env->CallBooleanMethod(list, ids.arrayListAdd, text.get());
        if (env->ExceptionCheck()) {
            env->DeleteLocalRef(list);
            return nullptr;
        }
    }
    return list;
}

// Copies a Java array of strings. Nullopt has two forms: with `error` set, an element had the
// wrong type; with `error` untouched, a Java exception is still pending for the caller to take.
std::optional<std::vector<std::string>> TextsOfArray(JNIEnv* env, const LibraryIds& ids, jobjectArray array,
                                                     std::string& error) {
    std::vector<std::string> texts;
    // A null array reads as an empty one, not as a failure.
    if (!array) return texts;
    const jsize length = env->GetArrayLength(array);
    texts.reserve(static_cast<std::size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        const Local<jobject> item(env, env->GetObjectArrayElement(array, i));
        if (env->ExceptionCheck()) return std::nullopt;
        // The array may be declared as Object[], so each element is tested before the cast to
        // jstring. A null element skips the test and still gets its place, which keeps positions
        // the same as in the array.
        if (item && !env->IsInstanceOf(item.get(), ids.stringClass)) {
            error = "entry " + std::to_string(i) + " of the array is not a java.lang.String";
            return std::nullopt;
        }
        texts.push_back(ToUtf8(env, static_cast<jstring>(item.get())));
    }
    return texts;
}

std::optional<std::vector<std::string>> TextsOfList(JNIEnv* env, const LibraryIds& ids, jobject list,
                                                    std::string& error) {
    std::vector<std::string> texts;
    if (!list) return texts;
    // The method ids below belong to the List interface; calling them on an object that does not
    // implement it is undefined in JNI.
    if (!env->IsInstanceOf(list, ids.listClass)) {
        error = "the answer is not a java.util.List";
        return std::nullopt;
    }
    // Read once. If another thread shortens the list meanwhile, get throws and the copy ends with
    // nullopt.
    const jint size = env->CallIntMethod(list, ids.listSize);
    if (env->ExceptionCheck()) return std::nullopt;
    texts.reserve(static_cast<std::size_t>(size));
    for (jint i = 0; i < size; ++i) {
        const Local<jobject> item(env, env->CallObjectMethod(list, ids.listGet, i));
        if (env->ExceptionCheck()) return std::nullopt;
        if (item && !env->IsInstanceOf(item.get(), ids.stringClass)) {
            error = "entry " + std::to_string(i) + " of the list is not a java.lang.String";
            return std::nullopt;
        }
        texts.push_back(ToUtf8(env, static_cast<jstring>(item.get())));
    }
    return texts;
}

// Copies the elements out, so nothing stays pinned in the VM. A null array gives an empty vector.
std::vector<int> IntsOf(JNIEnv* env, jintArray array) {
    std::vector<int> ints;
    if (!array) return ints;
    ints.resize(static_cast<std::size_t>(env->GetArrayLength(array)));
    // The region is exactly the array's own length, so it cannot be out of bounds. The cast relies
    // on int and jint having the same size.
    env->GetIntArrayRegion(array, 0, static_cast<jsize>(ints.size()), reinterpret_cast<jint*>(ints.data()));
    return ints;
}

}  // namespace

// Primitives must match exactly, with no widening: Make fills only the union member of the value's
// own kind, so an Int passed for "J" would leave the long's other bytes undefined. `parameter` is
// consulted only for objects.
bool ArgumentFits(JNIEnv* env, const Value& argument, std::string_view descriptor, jclass parameter) {
    switch (KindOf(argument)) {
    // A value of no kind cannot be passed at all, while Null goes to any reference parameter but
    // never to a primitive.
    case Kind::Void: return false;
    case Kind::Null: return IsReference(descriptor);
    case Kind::Bool: return descriptor == "Z";
    case Kind::Int: return descriptor == "I";
    case Kind::Long: return descriptor == "J";
    case Kind::Float: return descriptor == "F";
    case Kind::Double: return descriptor == "D";
    case Kind::Text: return IsOneOf(descriptor, {"Ljava/lang/String;", "Ljava/lang/CharSequence;", "Ljava/lang/Object;"});
    case Kind::Object: {
        // An empty Object is passed as null and so fits any reference type. Otherwise the object's
        // runtime class decides, not its declared one.
        const jobject raw = RawOf(std::get<Object>(argument));
        return IsReference(descriptor) && (!raw || env->IsInstanceOf(raw, parameter));
    }
    case Kind::IntArray: return IsOneOf(descriptor, {"[I", "Ljava/lang/Object;"});
    case Kind::TextArray: return IsOneOf(descriptor, {"[Ljava/lang/String;", "[Ljava/lang/Object;", "Ljava/lang/Object;"});
    case Kind::TextList:
        return IsOneOf(descriptor, {"Ljava/util/ArrayList;", "Ljava/util/List;", "Ljava/util/Collection;",
                                    "Ljava/lang/Iterable;", "Ljava/lang/Object;"});
    }
    return false;
}

// More lenient than ArgumentFits, because FromJava knows the real type and can widen: a Long may
// be read from "I", but an Int not from "J", which would lose bits.
bool ResultFits(Kind kind, std::string_view descriptor) {
    switch (kind) {
    // The caller wants no result, so whatever the method returns is accepted; FromJava drops it
    // and frees a reference.
    case Kind::Void: return true;
    case Kind::Null: return false;
    case Kind::Bool: return descriptor == "Z";
    case Kind::Int: return IsOneOf(descriptor, {"I", "S", "B", "C"});
    case Kind::Long: return IsOneOf(descriptor, {"J", "I", "S", "B", "C"});
    case Kind::Float: return descriptor == "F";
    case Kind::Double: return IsOneOf(descriptor, {"D", "F"});
    // With CharSequence or Object the declared type promises no String, so FromJava tests the
    // actual object again.
    case Kind::Text: return IsOneOf(descriptor, {"Ljava/lang/String;", "Ljava/lang/CharSequence;", "Ljava/lang/Object;"});
    case Kind::Object: return IsReference(descriptor);
    case Kind::IntArray: return descriptor == "[I";
    case Kind::TextArray: return IsOneOf(descriptor, {"[Ljava/lang/String;", "[Ljava/lang/Object;"});
    case Kind::TextList:
        return IsOneOf(descriptor, {"Ljava/util/ArrayList;", "Ljava/util/List;", "Ljava/util/Collection;",
                                    "Ljava/lang/Object;"});
    }
    return false;
}

// Fills values_ in argument order. Meant to run once per object, since count_ is not reset. The
// Values must outlive the Java call: an Object's reference is lent, not copied.
bool Arguments::Make(JNIEnv* env, const LibraryIds& ids, std::span<const Value> values, std::string& error) {
    env_ = env;
    // Up to eight arguments stay in the object itself; with nine, both the values and their
    // ownership flags move to the heap.
    if (values.size() > kInline) {
        heap_ = std::make_unique<jvalue[]>(values.size());
        ownsLocalHeap_ = std::make_unique<bool[]>(values.size());
        values_ = heap_.get();
    }
    bool* owns = ownsLocalHeap_ ? ownsLocalHeap_.get() : ownsLocal_;
    for (const Value& value : values) {
        jvalue& out = values_[count_];
        // The flag is cleared and the slot counted before the conversion, so that if this argument
        // fails, the destructor still frees the references made for the earlier ones and leaves
        // this one alone.
        owns[count_] = false;
        ++count_;
        switch (KindOf(value)) {
        case Kind::Void: error = "an argument has no value"; return false;
        case Kind::Null: out.l = nullptr; break;
        case Kind::Bool: out.z = std::get<bool>(value) ? JNI_TRUE : JNI_FALSE; break;
        case Kind::Int: out.i = std::get<int>(value); break;
        case Kind::Long: out.j = std::get<std::int64_t>(value); break;
        case Kind::Float: out.f = std::get<float>(value); break;
        case Kind::Double: out.d = std::get<double>(value); break;
        // Borrowed from the Object, so it stays unowned; deleting a global reference with
        // DeleteLocalRef would be an error.
        case Kind::Object: out.l = RawOf(std::get<Object>(value)); break;
        // Texts, arrays and lists need a new Java object. Null from ToJava can only mean failure
        // here, as Null and empty Objects were handled above.
        default:
            out.l = ToJava(env, ids, value);
            if (!out.l) {
                error = std::string("a ") + KindName(KindOf(value)) + " argument could not be made";
                return false;
            }
            owns[count_ - 1] = true;
        }
    }
    return true;
}

// Deleting local references is one of the few JNI operations allowed while an exception is
// pending, so this may run right after a call that threw.
Arguments::~Arguments() {
    const bool* owns = ownsLocalHeap_ ? ownsLocalHeap_.get() : ownsLocal_;
    for (std::size_t i = 0; i < count_; ++i)
        if (owns[i] && values_[i].l) env_->DeleteLocalRef(values_[i].l);
}

// Null can mean a null object, a kind that is no reference, or a failure with an exception
// pending. Callers that must tell these apart check the kind or the exception.
jobject ToJava(JNIEnv* env, const LibraryIds& ids, const Value& value) {
    switch (KindOf(value)) {
    case Kind::Text: return NewString(env, std::get<std::string>(value));
    case Kind::Object: {
        const jobject raw = RawOf(std::get<Object>(value));
        // A fresh local reference, so that the caller can delete the result in the same way for
        // every kind.
        return raw ? env->NewLocalRef(raw) : nullptr;
    }
    case Kind::IntArray: {
        const auto& ints = std::get<std::vector<int>>(value);
        jintArray array = env->NewIntArray(static_cast<jsize>(ints.size()));
        if (env->ExceptionCheck()) return nullptr;
        if (array)
            env->SetIntArrayRegion(array, 0, static_cast<jsize>(ints.size()), reinterpret_cast<const jint*>(ints.data()));
        return array;
    }
    case Kind::TextArray: return TextArray(env, ids, std::get<std::vector<std::string>>(value));
    case Kind::TextList: return ArrayListOf(env, ids, std::get<TextList>(value).items);
    default: return nullptr;
    }
}

// Goes through the static valueOf methods of the box classes. Void and Null fall to ToJava, which
// answers null for both.
jobject Box(JNIEnv* env, const LibraryIds& ids, const Value& value) {
    switch (KindOf(value)) {
    case Kind::Bool:
        return env->CallStaticObjectMethod(ids.booleanClass, ids.booleanValueOf,
                                           static_cast<jboolean>(std::get<bool>(value) ? JNI_TRUE : JNI_FALSE));
    case Kind::Int: return env->CallStaticObjectMethod(ids.integerClass, ids.integerValueOf, static_cast<jint>(std::get<int>(value)));
    case Kind::Long:
        return env->CallStaticObjectMethod(ids.longClass, ids.longValueOf, static_cast<jlong>(std::get<std::int64_t>(value)));
    case Kind::Float:
        // A float passed through C varargs travels as a double anyway; the cast only spells that
        // out.
        return env->CallStaticObjectMethod(ids.floatClass, ids.floatValueOf, static_cast<jdouble>(std::get<float>(value)));
    case Kind::Double:
        return env->CallStaticObjectMethod(ids.doubleClass, ids.doubleValueOf, static_cast<jdouble>(std::get<double>(value)));
    default: return ToJava(env, ids, value);
    }
}

// `type` must be the first letter of the member's real descriptor, and the pair of `kind` and
// `type` one that ResultFits accepts; neither is checked again for primitives.
std::optional<Value> FromJava(JNIEnv* env, JvmBridge::State& state, Kind kind, char type, jvalue value,
                              std::string& error) {
    const LibraryIds& ids = state.ids;
    const bool isReference = type == 'L' || type == '[';
    // Takes over the reference before anything can return, so every path frees it, also Void and
    // errors. For primitives the union holds a number, which must not be taken for a reference.
    const Local<jobject> reference(env, isReference ? value.l : nullptr);
    switch (kind) {
    case Kind::Void: return Value(std::monostate{});
    case Kind::Bool: return Value(value.z == JNI_TRUE);
    case Kind::Int:
        // Only the member for the real type is defined. Bytes and shorts are signed while chars
        // are not: a byte 0xFF gives -1, a char 0xFFFF gives 65535.
        switch (type) {
        case 'S': return Value(static_cast<int>(value.s));
        case 'B': return Value(static_cast<int>(value.b));
        case 'C': return Value(static_cast<int>(value.c));
        default: return Value(static_cast<int>(value.i));
        }
    case Kind::Long:
        switch (type) {
        case 'J': return Value(static_cast<std::int64_t>(value.j));
        case 'S': return Value(static_cast<std::int64_t>(value.s));
        case 'B': return Value(static_cast<std::int64_t>(value.b));
        case 'C': return Value(static_cast<std::int64_t>(value.c));
        default: return Value(static_cast<std::int64_t>(value.i));
        }
    case Kind::Float: return Value(static_cast<float>(value.f));
    case Kind::Double: return Value(type == 'F' ? static_cast<double>(value.f) : static_cast<double>(value.d));
    case Kind::Text:
        // A method declared to return CharSequence may answer a StringBuilder, for example;
        // casting that to jstring would be undefined.
        if (reference && !env->IsInstanceOf(reference.get(), ids.stringClass)) {
            error = "the answer is not a java.lang.String";
            return std::nullopt;
        }
        return Value(ToUtf8(env, static_cast<jstring>(reference.get())));
    // Wrap makes its own global reference, so the local one can still be deleted on return. A null
    // answer gives an empty Object.
    case Kind::Object: return Value(reference ? Wrap(env, state.vm, reference.get()) : Object());
    case Kind::IntArray: return Value(IntsOf(env, static_cast<jintArray>(reference.get())));
    case Kind::TextArray: {
        std::optional<std::vector<std::string>> texts =
            TextsOfArray(env, ids, static_cast<jobjectArray>(reference.get()), error);
        if (!texts) return std::nullopt;
        return Value(std::move(*texts));
    }
    case Kind::TextList: {
        std::optional<std::vector<std::string>> texts = TextsOfList(env, ids, reference.get(), error);
        if (!texts) return std::nullopt;
        return Value(TextList{std::move(*texts)});
    }
    case Kind::Null: break;
    }
    error = "the answer's kind is not supported";
    return std::nullopt;
}

// Goes by the object's runtime class, as a proxy's arguments arrive as plain Objects with no
// descriptor.
Value Unbox(JNIEnv* env, JvmBridge::State& state, jobject value) {
    const LibraryIds& ids = state.ids;
    // Has to come before the class tests: JNI's IsInstanceOf is true for null with any class, so a
    // null would otherwise be taken for a string.
    if (!value) return nullptr;
    // The accessors of the boxes do not throw; checked all the same.
    const auto checked = [env](auto read) {
        const auto result = read();
        if (env->ExceptionCheck()) env->ExceptionClear();
        return result;
    };
    if (env->IsInstanceOf(value, ids.stringClass)) return ToUtf8(env, static_cast<jstring>(value));
    if (env->IsInstanceOf(value, ids.booleanClass))
        return checked([&] { return env->CallBooleanMethod(value, ids.booleanValue); }) == JNI_TRUE;
    // Integer, Short and Byte share one path, as an int holds all three without loss.
    if (env->IsInstanceOf(value, ids.integerClass) || env->IsInstanceOf(value, ids.shortClass) ||
        env->IsInstanceOf(value, ids.byteClass))
        return static_cast<int>(CallInt(env, value, ids.numberIntValue, 0));
    if (env->IsInstanceOf(value, ids.longClass))
        return static_cast<std::int64_t>(checked([&] { return env->CallLongMethod(value, ids.longValue); }));
    if (env->IsInstanceOf(value, ids.floatClass))
        return static_cast<float>(checked([&] { return env->CallFloatMethod(value, ids.floatValue); }));
    if (env->IsInstanceOf(value, ids.doubleClass))
        return static_cast<double>(checked([&] { return env->CallDoubleMethod(value, ids.doubleValue); }));
    if (env->IsInstanceOf(value, ids.intArrayClass)) return IntsOf(env, static_cast<jintArray>(value));
    if (env->IsInstanceOf(value, ids.stringArrayClass)) {
        std::string error;
        // If the copy fails, its error text is dropped and the array goes on to Wrap, reaching the
        // handler as an Object.
        if (std::optional<std::vector<std::string>> texts = TextsOfArray(env, ids, static_cast<jobjectArray>(value), error))
            return std::move(*texts);
    }
    return Wrap(env, state.vm, value);
}

// The global reference outlives the native frame and is valid on any thread, unlike `local`. Null
// gives an empty Object, not one that holds a null reference.
Object Wrap(JNIEnv* env, JavaVM* vm, jobject local) {
    if (!local) return {};
    return Object(std::make_shared<GlobalReference>(vm, env->NewGlobalRef(local)));
}

}  // namespace engine::java::jni
