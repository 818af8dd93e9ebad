/*
 * Tests calls scheduled by name on a component: single, repeating, cancelled, paused by the time
 * scale or refused. The Timer probe logs a line when one of its operations runs, and the tests
 * step time forward and compare the log with the expected moments. Names must be registered as
 * operations first, which kTimer does for Ring and Reset. Tests get their probes from NewTimer,
 * which sets the log pointer that the operations use unchecked.
 */
#include "support/EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

#include <gmock/gmock.h>

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct Timer : Component {
    CallLog* log = nullptr;
    bool cancelInside = false;
    void Ring() {
        // Keeps three characters of the scaled time, so 0.500000 becomes "0.5". This suits times
        // below 10 seconds; 10.5 would come out as "10.".
        log->push_back("ring @" + std::to_string(Time::SinceStart()).substr(0, 3));
        if (cancelInside) CancelInvoke("Ring");
    }
    // Asks from inside the running call whether it still counts as pending; for a single call the
    // answer must be no.
    void Reset() { log->push_back(IsInvoking("Reset") ? "reset (still invoking)" : "reset"); }
    void Update() override {
        if (invokeFromUpdate) Invoke("Ring", 0);
        // Cleared after the first Update, so one setting of the flag schedules one call.
        invokeFromUpdate = false;
    }
    bool invokeFromUpdate = false;
};
const ComponentRegistration<Timer> kTimer("InvokeTest.Timer", [](auto& type) {
    type.Operation("Ring", &Timer::Ring).Operation("Reset", &Timer::Reset);
});

class Invokes : public EngineTest {
protected:
    Timer& NewTimer() {
        Timer& timer = GameObject::Create("Timer").AddComponent<Timer>();
        timer.log = &log;
        return timer;
    }
};

TEST_F(Invokes, ADelayedCallRunsOnceWhenItsTimeHasCome) {
    Timer& timer = NewTimer();
    timer.Invoke("Reset", 1.0f);
    EXPECT_TRUE(timer.IsInvoking());
    EXPECT_TRUE(timer.IsInvoking("Reset"));
    EXPECT_FALSE(timer.IsInvoking("Ring"));
    // Nine steps reach 0.9 s, short of the 1.0 s delay; the tenth reaches it.
    Steps(9, 0.1);
    EXPECT_THAT(log, IsEmpty());
    Step(0.1);
    EXPECT_THAT(log, ElementsAre("reset")) << "a single call is no longer pending while it runs";
    Steps(5);
    EXPECT_THAT(log, ElementsAre("reset"));
    EXPECT_FALSE(timer.IsInvoking());
}

TEST_F(Invokes, ARepeatingCallRunsAtItsIntervalUntilCancelled) {
    Timer& timer = NewTimer();
    timer.InvokeRepeating("Ring", 0.5f, 1.0f);
    // Thirty steps cover 3.0 s. The calls fall at 0.5, 1.5 and 2.5, and the next would be due at
    // 3.5.
    Steps(30, 0.1);
    EXPECT_THAT(log, ElementsAre("ring @0.5", "ring @1.5", "ring @2.5"));
    timer.CancelInvoke("Ring");
    Steps(20, 0.1);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(Invokes, ARepeatingCallCanCancelItself) {
    Timer& timer = NewTimer();
    timer.cancelInside = true;
    timer.InvokeRepeating("Ring", 0, 0.1f);
    Steps(5);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(timer.IsInvoking());
}

TEST_F(Invokes, CancelInvokeWithoutANameCancelsAllOfTheComponent) {
    Timer& timer = NewTimer();
    Timer& other = NewTimer();
    timer.Invoke("Ring", 0.1f);
    timer.InvokeRepeating("Reset", 0.1f, 0.1f);
    // Same operation name on another component: its single "reset" is the line expected below, so
    // the cancel stayed with its own component.
    other.Invoke("Reset", 0.1f);
    timer.CancelInvoke();
    EXPECT_FALSE(timer.IsInvoking());
    Step();
    EXPECT_THAT(log, ElementsAre("reset"));
}

TEST_F(Invokes, AZeroDelayFromUpdateRunsInTheSameFramesDelayedCallStep) {
    Timer& timer = NewTimer();
    timer.invokeFromUpdate = true;
    // Update runs before the delayed-call step of a frame, so a call it schedules with no delay is
    // already due at 0.5.
    Step(0.5);
    EXPECT_THAT(log, ElementsAre("ring @0.5"));
}

TEST_F(Invokes, ScaledTimeDrivesDelayedCalls) {
    Timer& timer = NewTimer();
    timer.Invoke("Ring", 0.2f);
    Time::SetTimeScale(0);
    Steps(10);
    EXPECT_THAT(log, IsEmpty()) << "a time scale of 0 pauses delayed calls";
    Time::SetTimeScale(1);
    // Scaled time stood still until now, so the whole 0.2 s is still to come and two default steps
    // must cover it.
    Steps(2);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Invokes, NothingRunsForADestroyedComponent) {
    Timer& timer = NewTimer();
    timer.InvokeRepeating("Ring", 0, 0.1f);
    // The reference to timer is dead after this, so the test looks at the log alone.
    DestroyImmediate(&timer.GetGameObject());
    Steps(3);
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(Invokes, UnknownOperationsAndBadIntervalsAreRefused) {
    LogCapture capture;
    Timer& timer = NewTimer();
    timer.Invoke("Missing", 0);
    timer.InvokeRepeating("Ring", 0, 0);
    EXPECT_FALSE(timer.IsInvoking());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Invoke: InvokeTest.Timer has no operation \"Missing\""));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "needs a repeat interval above 0 seconds"));
}

}  // namespace
}  // namespace engine::test
