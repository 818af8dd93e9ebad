#pragma once
// The Java VM of this test process (started on first use with the engine's classes and the
// stand-ins on its class path, and -Xcheck:jni), and a fixture that installs its bridge as the
// platform's for one test on a fresh engine.
#include "support/EngineFixture.h"

#include "engine/java/JvmBridge.h"
#include "engine/platform/Platform.h"

#include <string>
#include <vector>

namespace dalbo::test {

engine::java::JvmBridge& TestBridge();

class JvmTest : public engine::test::EngineTest {
protected:
    JvmTest();
    ~JvmTest() override;

    // The calls the stand-ins recorded since the last Take (dalbo.test.CallLog).
    std::vector<std::string> TakeCalls();

    engine::java::JvmBridge& bridge = TestBridge();
    engine::PlatformInstall<&engine::PlatformServices::java> bridgeInstalled{&bridge};
};

}  // namespace dalbo::test
