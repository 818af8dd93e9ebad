/*
 * Drives the engine's frame loop with Step and checks what happens in a frame and in which order.
 * Components, pumps, a posted call and a destroy request append words to the fixture's shared log,
 * so the order of the log is the order of the phases. Other tests cover scaled and unscaled time,
 * key presses, pumps that remove others or throw, and a frame started inside a frame. The probes
 * write through their log pointer unchecked, so it must be set before the first Step.
 */
#include "support/EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

#include <gmock/gmock.h>

#include <stdexcept>

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Records one line per frame step it takes part in.
struct PhaseProbe : Component {
    CallLog* log = nullptr;
    void Start() override {
        StartRoutine(Loop());
        InvokeRepeating("Tick", 0, 0.1f);
    }
    void Update() override { log->push_back("update"); }
    void LateUpdate() override { log->push_back("late update"); }
    void Tick() { log->push_back("delayed call"); }
    // One round waits twice within a frame: after NextFrame it logs "routine", then it suspends
    // until the end of that same frame for the second line.
    Routine Loop() {
        for (;;) {
            co_await NextFrame();
            log->push_back("routine");
            co_await EndOfFrame();
            log->push_back("end of frame");
        }
    }
};
// InvokeRepeating looks the method up by the name registered here; without this entry "Tick" would
// be unknown and the call refused.
const ComponentRegistration<PhaseProbe> kPhaseProbe("EngineTest.PhaseProbe",
                                                    [](auto& type) { type.Operation("Tick", &PhaseProbe::Tick); });

struct DestroyProbe : Component {
    CallLog* log = nullptr;
    void OnDestroy() override { log->push_back("destroy"); }
};

using FrameLoop = EngineTest;

TEST_F(FrameLoop, StepsRunInTheirFixedOrder) {
    for (FramePhase phase : {FramePhase::Input, FramePhase::Network, FramePhase::Animation, FramePhase::Render}) {
        engine.AddPump(phase, [this, phase] {
            // Indexed by the number of the phase: Input is 1, Network 2, Animation 6 and Render
            // 10. Renumbering FramePhase means moving these entries too.
            const char* names[] = {"", "input", "network", "", "", "", "animation", "", "", "", "render"};
            log.push_back(names[static_cast<int>(phase)]);
        });
    }
    GameObject::Create("Probe").AddComponent<PhaseProbe>().log = &log;
    Step();
    // The first frame runs Start and sets the routine and the repeating call going, so its lines
    // are dropped and the second frame is the one compared.
    log.clear();

    engine.Dispatcher().Post([this] { log.push_back("dispatched"); });
    GameObject& victim = GameObject::Create("Victim");
    victim.AddComponent<DestroyProbe>().log = &log;
    // The object outlives this call: its "destroy" line comes late in the next frame, after "end
    // of frame" and before "render".
    Destroy(&victim);
    Step();

    EXPECT_THAT(log, ElementsAre("input", "dispatched", "network", "update", "routine", "delayed call", "animation",
                                 "late update", "end of frame", "destroy", "render"));
}

TEST_F(FrameLoop, TimeIsScaledAndCountedPerFrame) {
    Step(0.25);
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.25f) << "the first frame counts from construction";

    // At half speed 0.5 s of clock time gives a delta of 0.25. The totals are then 0.25 + 0.25 =
    // 0.5 scaled and 0.25 + 0.5 = 0.75 unscaled.
    Time::SetTimeScale(0.5f);
    Step(0.5);
    EXPECT_EQ(Time::FrameCount(), 2);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.25f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.5f);
    EXPECT_DOUBLE_EQ(Time::SinceStart(), 0.5);
    EXPECT_DOUBLE_EQ(Time::UnscaledSinceStart(), 0.75);

    clock.Advance(1);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 1.75) << "read from the clock, not the frame";
    EXPECT_DOUBLE_EQ(Time::UnscaledSinceStart(), 0.75);

    LogCapture capture;
    Time::SetTimeScale(-1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "time scale cannot be -1"));
}

TEST_F(FrameLoop, AKeyIsDownForExactlyTheFrameAfterItsPress) {
    struct BackKeyWatcher : Component {
        std::vector<bool> seen;
        void Update() override { seen.push_back(Input::GetKeyDown(Key::Escape)); }
    };
    auto& watcher = GameObject::Create("Watcher").AddComponent<BackKeyWatcher>();
    Step();
    engine.GetInputFeed().PressKey(Key::Escape);
    Step();
    Step();
    EXPECT_THAT(watcher.seen, ElementsAre(false, true, false));
    EXPECT_FALSE(Input::GetKeyDown(Key::Return));
}

TEST_F(FrameLoop, PumpsCanBeRemovedMidStepAndFailuresAreContained) {
    LogCapture capture;
    PumpId second;
    // The id is captured by reference because it is assigned after this pump is added but before a
    // frame runs it. In the second frame the same id is removed again, which must do no harm.
    engine.AddPump(FramePhase::Network, [&] {
        log.push_back("first");
        engine.RemovePump(second);
    });
    second = engine.AddPump(FramePhase::Network, [&] { log.push_back("second"); });
    engine.AddPump(FramePhase::Network, [] { throw std::runtime_error("pump broke"); });
    engine.AddPump(FramePhase::Render, [&] { log.push_back("render"); });
    // The Update phase takes no pumps, so the returned id tests false and an error lists the
    // phases that do.
    EXPECT_FALSE(engine.AddPump(FramePhase::Update, [] {}));

    Step();
    Step();
    EXPECT_THAT(log, ElementsAre("first", "render", "first", "render"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "A frame pump threw: pump broke"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Input, Network, Animation or Render"));
}

TEST_F(FrameLoop, AFrameCannotStartInsideAFrame) {
    LogCapture capture;
    int frames = 0;
    engine.AddPump(FramePhase::Render, [&] {
        ++frames;
        // The nested call must return without running the pumps, or this one would call itself
        // without end; frames staying at 1 shows that it does.
        engine.Frame();
    });
    Step();
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(Time::FrameCount(), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "called from inside a frame"));
}

}  // namespace
}  // namespace engine::test
