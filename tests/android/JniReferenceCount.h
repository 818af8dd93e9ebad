#pragma once
// Counts the JNI references the VM holds as roots (all threads), through JVMTI: what a leak of
// local or global references would grow.
#include <jni.h>

namespace dalbo::test {

struct JniReferenceCount {
    int locals = 0;
    int globals = 0;
};

// Nullopt-like: locals = globals = -1 when the VM offers no JVMTI heap walk.
JniReferenceCount CountJniReferences(JavaVM* vm);

}  // namespace dalbo::test
