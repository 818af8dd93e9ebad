/*
 * Starts one Java VM on first use and shares it between all tests, since JNI does not support
 * several in a process. Each fixture connects the bridge's messages to its own engine and
 * disconnects them at the end.
 */
#include "TestJvm.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace dalbo::test {

engine::java::JvmBridge& TestBridge() {
    static const std::unique_ptr<engine::java::JvmBridge> bridge = [] {
        // -Xrs: the test process keeps its own signal handlers for Ctrl-C and the like.
        auto started = engine::java::JvmBridge::Start({{DALBO_JAVA_CLASS_PATH}, {"-Xrs", "-Xcheck:jni"}});
        if (!started) throw std::runtime_error("the test's Java VM did not start");
        return started;
    }();
    return *bridge;
}

JvmTest::JvmTest() {
    bridge.SetMessageDispatcher(&engine.Dispatcher());
    // The Java-side log outlives a test, so leftovers are thrown away.
    TakeCalls();
}

JvmTest::~JvmTest() {
    bridge.SetMessageDispatcher(nullptr);
}

std::vector<std::string> JvmTest::TakeCalls() {
    // A failed read never looks like an empty log.
    return bridge.CallStatic<std::vector<std::string>>("dalbo.test.CallLog", "take").value_or(std::vector<std::string>{"(no log)"});
}

}  // namespace dalbo::test
