/*
 * Counts JNI references with a JVMTI heap walk that reports each reference to CountRoot and goes
 * no deeper than the roots. The totals travel through the walk's user-data pointer into the
 * caller's JniReferenceCount. The JVMTI environment is made on the first call and kept, a failed
 * attempt included.
 */
#include "JniReferenceCount.h"

#include <jvmti.h>

namespace dalbo::test {
namespace {

jint JNICALL CountRoot(jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo*, jlong, jlong, jlong, jlong*, jlong*, jint,
                       void* userData) {
    auto* count = static_cast<JniReferenceCount*>(userData);
    if (kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL) ++count->locals;
    if (kind == JVMTI_HEAP_REFERENCE_JNI_GLOBAL) ++count->globals;
    return 0;  // roots only: the objects they reach are not walked
}

}  // namespace

JniReferenceCount CountJniReferences(JavaVM* vm) {
    static jvmtiEnv* const jvmti = [vm]() -> jvmtiEnv* {
        jvmtiEnv* made = nullptr;
        if (vm->GetEnv(reinterpret_cast<void**>(&made), JVMTI_VERSION_1_2) != JNI_OK) return nullptr;
        jvmtiCapabilities capabilities{};
        // FollowReferences demands this capability, even though no object is tagged here.
        capabilities.can_tag_objects = 1;
        return made->AddCapabilities(&capabilities) == JVMTI_ERROR_NONE ? made : nullptr;
    }();
    if (!jvmti) return {-1, -1};
    jvmtiHeapCallbacks callbacks{};
    callbacks.heap_reference_callback = &CountRoot;
    JniReferenceCount count;
    if (jvmti->FollowReferences(0, nullptr, nullptr, &callbacks, &count) != JVMTI_ERROR_NONE) return {-1, -1};
    return count;
}

}  // namespace dalbo::test
