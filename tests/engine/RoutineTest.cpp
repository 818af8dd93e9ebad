#include "support/EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Sets a flag when the coroutine frame holding it is destroyed. The flag is shared: a routine
// still running at the end of a test is destroyed with the engine, after the test's locals.
using Flag = std::shared_ptr<bool>;
Flag NewFlag() { return std::make_shared<bool>(false); }
// As a local of the coroutine body it is also destroyed when the body simply finishes, so a set
// flag alone does not tell stopping from normal completion.
struct DestructionFlag {
    Flag destroyed;
    ~DestructionFlag() { *destroyed = true; }
};

// The coroutines are member functions and reach the log through this host. The log pointer has to
// be set before one is started, because the body begins to run within StartRoutine.
struct Host : Component {
    CallLog* log = nullptr;
    // The frame number is read when the line is written, giving entries such as "frame @2".
    void Note(std::string line) { log->push_back(std::move(line) + " @" + std::to_string(Time::FrameCount())); }

    // Waits count times. The last "frame" and "end" fall in the same frame, and with a count of 0
    // "begin" and "end" do too.
    Routine Frames(int count) {
        Note("begin");
        for (int i = 0; i < count; ++i) {
            co_await NextFrame();
            Note("frame");
        }
        Note("end");
    }
    Routine Seconds(double seconds) {
        co_await WaitSeconds(seconds);
        Note("scaled");
    }
    Routine RealSeconds(double seconds) {
        co_await WaitSecondsRealtime(seconds);
        Note("unscaled");
    }
    // Keeps the pointer, not the value, so the caller's bool must outlive the wait and may change
    // while the routine is suspended.
    Routine Until(const bool* ready) {
        co_await WaitUntil([ready] { return *ready; });
        Note("ready");
    }
    // The second wait begins at the end of a frame already, so it has to last until the end of the
    // next one instead of completing at once.
    Routine EndOfFrames() {
        co_await EndOfFrame();
        Note("end of frame");
        co_await EndOfFrame();
        Note("end of frame");
    }
    // Never finishes by itself; its flag can be set only by destroying the suspended frame.
    Routine Holding(Flag destroyed) {
        DestructionFlag flag{destroyed};
        for (;;) {
            co_await NextFrame();
            Note("tick");
        }
    }
    Routine Child(Flag destroyed) {
        DestructionFlag flag{destroyed};
        Note("child begins");
        co_await NextFrame();
        Note("child ends");
    }
    // The Routine returned by Child is a temporary of the co_await statement, so it lives in the
    // parent's frame while both are suspended. Destroying the parent therefore takes the child
    // with it, and normal completion frees the child before "parent continues".
    Routine Parent(Flag parentDestroyed, Flag childDestroyed) {
        DestructionFlag flag{parentDestroyed};
        Note("parent begins");
        co_await Child(childDestroyed);
        Note("parent continues");
        co_await NextFrame();
        Note("parent ends");
    }
    Routine Throwing() {
        co_await NextFrame();
        throw std::runtime_error("routine broke");
    }
    // An error thrown in the awaited routine comes out of the co_await, so an ordinary try block
    // can handle it.
    Routine Catching() {
        try {
            co_await Throwing();
        } catch (const std::runtime_error& error) {
            Note(std::string("caught ") + error.what());
        }
    }
    // Starts one routine during its own first run and another after being resumed, to tell the two
    // situations apart in the log.
    Routine Starter() {
        Note("starter");
        StartRoutine(Frames(1));
        Note("starter goes on");
        co_await NextFrame();
        Note("starter resumed");
        StartRoutine(Frames(0));
        Note("starter ends");
    }
    // The body is still executing when its host is destroyed, so its frame can only go once it
    // suspends at the next co_await. Nothing between the two touches the host, which may already
    // be gone in the immediate case. The last line is there to spoil the log if the routine is
    // ever resumed.
    Routine DestroysOwnObject(bool immediate, Flag destroyed) {
        DestructionFlag flag{destroyed};
        co_await NextFrame();
        Note("destroying");
        if (immediate) DestroyImmediate(&GetGameObject());
        else Destroy(&GetGameObject());
        co_await NextFrame();
        log->push_back("resumed after its host was destroyed");
    }
    Routine StopsItself() {
        co_await NextFrame();
        // The running body goes on to its next co_await after this call; the stop shows in that
        // wait never completing.
        StopAllRoutines();
        co_await NextFrame();
        log->push_back("resumed after being stopped");
    }
};

class Routines : public EngineTest {
protected:
    Host& NewHost(const char* name = "Host") {
        Host& host = GameObject::Create(name).AddComponent<Host>();
        host.log = &log;
        return host;
    }
};

TEST_F(Routines, RunAtOnceToTheFirstWaitThenOncePerFrame) {
    Host& host = NewHost();
    // Moves to frame 1 first, so that "begin @1" shows the start happened in the current frame
    // without a further step.
    Step();
    host.StartRoutine(host.Frames(2));
    EXPECT_THAT(log, ElementsAre("begin @1"));
    Steps(3);
    EXPECT_THAT(log, ElementsAre("begin @1", "frame @2", "frame @3", "end @3"));
}

TEST_F(Routines, WaitSecondsUsesTheScaledEngineClockAndRealtimeTheUnscaledOne) {
    Host& host = NewHost();
    Time::SetTimeScale(0.5f);
    host.StartRoutine(host.Seconds(1.0));
    host.StartRoutine(host.RealSeconds(1.0));
    // Ten steps of 0.1 s are 1 s of real time but 0.5 s of engine time at half speed. The scaled
    // wait needs ten more.
    Steps(10, 0.1);
    EXPECT_THAT(log, ElementsAre("unscaled @10"));
    Steps(10, 0.1);
    EXPECT_THAT(log, ElementsAre("unscaled @10", "scaled @20"));
}

TEST_F(Routines, WaitUntilGoesOnAtOnceWhenAlreadyTrue) {
    Host& host = NewHost();
    bool ready = true;
    host.StartRoutine(host.Until(&ready));
    EXPECT_THAT(log, ElementsAre("ready @0"));

    bool later = false;
    host.StartRoutine(host.Until(&later));
    // The condition is false in frames 1 and 2 and turns true before the third step, hence "ready
    // @3".
    Steps(2);
    later = true;
    Step();
    EXPECT_THAT(log, ElementsAre("ready @0", "ready @3"));
}

TEST_F(Routines, EndOfFrameResumesAfterLateUpdateOfTheSameFrameThenTheNext) {
    struct Starter : Component {
        Host* host = nullptr;
        bool started = false;
        void Update() override {
            if (!started) host->StartRoutine(host->EndOfFrames());
            started = true;
        }
        void LateUpdate() override { host->Note("late update"); }
    };
    Host& host = NewHost();
    // Starting from Update makes the first end of frame still to come in frame 1, so the log can
    // show it after that frame's LateUpdate.
    GameObject::Create("Starter").AddComponent<Starter>().host = &host;
    Steps(2);
    EXPECT_THAT(log, ElementsAre("late update @1", "end of frame @1", "late update @2", "end of frame @2"));
}

TEST_F(Routines, ANestedRoutineRunsInsideItsParentAndIsOwnedByIt) {
    Host& host = NewHost();
    Flag parentDestroyed = NewFlag(), childDestroyed = NewFlag();
    host.StartRoutine(host.Parent(parentDestroyed, childDestroyed));
    EXPECT_THAT(log, ElementsAre("parent begins @0", "child begins @0"));
    // The child's end and the parent's continuation share frame 1: returning from a nested routine
    // costs no extra frame.
    Step();
    EXPECT_THAT(log, ElementsAre("parent begins @0", "child begins @0", "child ends @1", "parent continues @1"));
    EXPECT_TRUE(*childDestroyed) << "the child's frame goes when its co_await completes";
    EXPECT_FALSE(*parentDestroyed);
    Step();
    EXPECT_EQ(log.back(), "parent ends @2");
    EXPECT_TRUE(*parentDestroyed);
}

TEST_F(Routines, StoppingDestroysTheSuspendedFramesOfParentAndChild) {
    Host& host = NewHost();
    Flag parentDestroyed = NewFlag(), childDestroyed = NewFlag();
    RoutineId id = host.StartRoutine(host.Parent(parentDestroyed, childDestroyed));
    // Neither routine has got past its first wait, so the flags can only be set by the destruction
    // of suspended frames.
    host.StopRoutine(id);
    EXPECT_TRUE(*parentDestroyed);
    EXPECT_TRUE(*childDestroyed);
    Steps(3);
    EXPECT_THAT(log, ElementsAre("parent begins @0", "child begins @0"));
}

TEST_F(Routines, StopAllStopsOnlyThatHostsRoutines) {
    Host& first = NewHost("First");
    Host& second = NewHost("Second");
    Flag firstDestroyed = NewFlag(), secondDestroyed = NewFlag();
    first.StartRoutine(first.Holding(firstDestroyed));
    second.StartRoutine(second.Holding(secondDestroyed));
    // Both hosts share one log, so the single tick in frame 1 must come from the second host,
    // whose frame is still alive.
    first.StopAllRoutines();
    Step();
    EXPECT_TRUE(*firstDestroyed);
    EXPECT_FALSE(*secondDestroyed);
    EXPECT_THAT(log, ElementsAre("tick @1"));
}

TEST_F(Routines, AStoppedRoutineNeverResumesEvenWhenItStopsItself) {
    Host& host = NewHost();
    host.StartRoutine(host.StopsItself());
    Steps(3);
    EXPECT_THAT(log, IsEmpty());
}

TEST_F(Routines, DestroyingTheHostDestroysTheFrame) {
    Host& deferred = NewHost("Deferred");
    Host& immediate = NewHost("Immediate");
    Flag deferredGone = NewFlag(), immediateGone = NewFlag();
    deferred.StartRoutine(deferred.Holding(deferredGone));
    immediate.StartRoutine(immediate.Holding(immediateGone));

    DestroyImmediate(&immediate.GetGameObject());
    EXPECT_TRUE(*immediateGone);
    // Destroys the component rather than its object, and takes effect at the end of the frame. The
    // routine therefore ticks once more in frame 1, while the immediate one never does.
    Destroy(&deferred);
    EXPECT_FALSE(*deferredGone);
    Step();
    EXPECT_TRUE(*deferredGone);
    Steps(2);
    EXPECT_THAT(log, ElementsAre("tick @1")) << "the deferred host's routine still ran in its last frame";
}

TEST_F(Routines, AHostMayDestroyItselfFromInsideItsRoutine) {
    // The frame count runs on between the passes: the first logs "destroying @1" and the second
    // "destroying @4". That is why the check compares only the beginning of the entry. It also
    // requires a single entry, so a resumed routine would fail it.
    for (bool immediate : {false, true}) {
        log.clear();
        Host& host = NewHost(immediate ? "Immediate" : "Deferred");
        Handle<Host> handle(host);
        Flag destroyed = NewFlag();
        host.StartRoutine(host.DestroysOwnObject(immediate, destroyed));
        Steps(3);
        EXPECT_FALSE(handle);
        EXPECT_TRUE(*destroyed);
        EXPECT_THAT(log, ElementsAre(StartsWith("destroying"))) << (immediate ? "immediate" : "deferred");
    }
}

TEST_F(Routines, ARoutineStartedInsideARoutineFirstRunsInTheNextRoutineStep) {
    Host& host = NewHost();
    Step();
    struct Kick : Component {
        Host* host = nullptr;
        void Update() override {
            // The exact frame number makes this fire once; the earlier step has used up frame 1.
            if (Time::FrameCount() == 2) host->StartRoutine(host->Starter());
        }
    };
    GameObject::Create("Kick").AddComponent<Kick>().host = &host;
    Steps(4);
    // Started from Update, the starter runs at once; what it starts waits for the routine step
    // that follows (the same frame's). What it starts from the routine step waits for the next
    // frame's.
    EXPECT_THAT(log, ElementsAre("starter @2", "starter goes on @2", "begin @2", "starter resumed @3",
                                 "starter ends @3", "frame @3", "end @3", "begin @4", "end @4"));
}

TEST_F(Routines, AnExceptionEndsOnlyItsRoutineAndCanBeCaughtByTheAwaitingOne) {
    LogCapture capture;
    Host& host = NewHost();
    Flag destroyed = NewFlag();
    // The same error meets two fates in frame 1: uncaught it ends its routine and is logged, while
    // in Catching the awaiting routine handles it. The third routine shows that its neighbours
    // keep ticking afterwards.
    host.StartRoutine(host.Throwing());
    host.StartRoutine(host.Catching());
    host.StartRoutine(host.Holding(destroyed));
    Steps(2);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Routine of Host on \"Host\" ended with an error: routine broke"));
    EXPECT_THAT(log, ElementsAre("caught routine broke @1", "tick @1", "tick @2"));
}

TEST_F(Routines, KeepRunningWhileTheHostIsDisabledOrInactive) {
    Host& host = NewHost();
    host.StartRoutine(host.Frames(2));
    // Disabling the component and deactivating its object are both applied while the routine is
    // suspended, and neither delays it: it still finishes in frame 2.
    host.SetEnabled(false);
    host.GetGameObject().SetActive(false);
    Steps(2);
    EXPECT_THAT(log, ElementsAre("begin @0", "frame @1", "frame @2", "end @2"));
}

TEST_F(Routines, AWaitConditionThatThrowsEndsTheRoutine) {
    LogCapture capture;
    Host& host = NewHost();
    struct Faulty {
        static Routine Run() {
            // The first check, made as the routine starts, returns false so that it suspends. The
            // second, in frame 1, throws while the engine is polling rather than in the coroutine
            // body, which is why the logged message names the wait condition.
            co_await WaitUntil([] {
                static int calls = 0;
                if (++calls > 1) throw std::runtime_error("condition broke");
                return false;
            });
        }
    };
    host.StartRoutine(Faulty::Run());
    Steps(2);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "ended with an error in its wait condition: condition broke"));
}

}  // namespace
}  // namespace engine::test
