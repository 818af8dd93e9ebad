#include "support/EngineFixture.h"
#include "Recorder.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <gmock/gmock.h>

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The names come in load order. The scene that holds objects kept across loads is not among them.
std::vector<std::string> SceneNames(const SceneManager& scenes) {
    std::vector<std::string> names;
    for (Scene* scene : scenes.LoadedScenes()) names.push_back(scene->Name());
    return names;
}

class SceneLoading : public EngineTest {
protected:
    // Registering runs nothing; a builder is called when its scene is loaded. Two builders ignore
    // the scene they are given and one passes it on, so both ways of placing an object are
    // covered.
    void SetUp() override {
        scenes().RegisterBuilder("Intro", [this](Scene&) {
            GameObject::Create("IntroManager").AddComponent<Recorder>(log, "intro");
        });
        scenes().RegisterBuilder("Main", [this](Scene& scene) {
            GameObject::Create("MainCanvas", scene).AddComponent<Recorder>(log, "main");
        });
        scenes().RegisterBuilder("Overlay", [this](Scene&) {
            GameObject::Create("OverlayPanel").AddComponent<Recorder>(log, "overlay");
        });
    }
    SceneManager& scenes() { return engine.Scenes(); }
};

TEST_F(SceneLoading, ASingleLoadReplacesTheScenesButNotTheKeptObjects) {
    scenes().LoadScene("Intro");
    EXPECT_THAT(Take(log), ElementsAre("intro.Awake", "intro.OnEnable")) << "outside a frame a load is immediate";
    ASSERT_EQ(scenes().ActiveScene()->Name(), "Intro");

    GameObject& root = GameObject::Create("DalboVx");
    root.AddComponent<Recorder>(log, "root");
    // Moves the object out of Intro into the scene for kept objects, so replacing Intro does not
    // reach it.
    DontDestroyOnLoad(root);
    // Lets the Start and first Update calls happen now and be discarded, so the next comparison
    // holds nothing but the calls made by the load.
    Step();
    Take(log);

    auto load = scenes().LoadScene("Main");
    EXPECT_THAT(SceneNames(scenes()), ElementsAre("Main"));
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(load->Succeeded());
    // The old scene is torn down completely before the new one is built. The kept object has no
    // entry at all, as it is neither disabled nor enabled again.
    EXPECT_THAT(Take(log), ElementsAre("intro.OnDisable", "intro.OnDestroy", "main.Awake", "main.OnEnable"));
    EXPECT_EQ(scenes().ActiveScene()->Name(), "Main");
    EXPECT_EQ(GameObject::Find("IntroManager"), nullptr);
    ASSERT_EQ(GameObject::Find("DalboVx"), &root);
    EXPECT_EQ(&root.GetScene(), &scenes().KeepAcrossLoadsScene());

    Step();
    // The kept object was started in the earlier step, so only main has a Start here. The kept
    // object's calls come ahead of the loaded scene's in each phase.
    EXPECT_THAT(Take(log), ElementsAre("main.Start", "root.Update", "main.Update", "root.LateUpdate", "main.LateUpdate"))
        << "the new scene starts in the next update step";
}

TEST_F(SceneLoading, AdditiveScenesLoadBesideAndUnloadAlone) {
    scenes().LoadScene("Main");
    scenes().LoadScene("Overlay", LoadSceneMode::Additive);
    EXPECT_THAT(SceneNames(scenes()), ElementsAre("Main", "Overlay"));
    EXPECT_EQ(scenes().ActiveScene()->Name(), "Main") << "an additive load leaves the active scene";
    EXPECT_EQ(&GameObject::Find("OverlayPanel")->GetScene(), scenes().GetSceneByName("Overlay"))
        << "objects a builder creates go to the scene being built";
    Take(log);

    EXPECT_TRUE(scenes().UnloadScene("Overlay")->Succeeded());
    EXPECT_THAT(Take(log), ElementsAre("overlay.OnDisable", "overlay.OnDestroy"));
    EXPECT_THAT(SceneNames(scenes()), ElementsAre("Main"));

    LogCapture capture;
    // Main is now the last scene and Overlay is already gone. Both requests still return an
    // operation, which reports failure, and each logs its reason.
    EXPECT_FALSE(scenes().UnloadScene("Main")->Succeeded());
    EXPECT_FALSE(scenes().UnloadScene("Overlay")->Succeeded());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "it is the only loaded scene"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "\"Overlay\" cannot be unloaded: it is not loaded"));
}

TEST_F(SceneLoading, TheActiveSceneReceivesNewObjects) {
    scenes().LoadScene("Main");
    scenes().LoadScene("Overlay", LoadSceneMode::Additive);
    // Makes the added scene active explicitly, since an additive load does not, so an object
    // created without a scene goes there.
    ASSERT_TRUE(scenes().SetActiveScene(*scenes().GetSceneByName("Overlay")));
    EXPECT_EQ(&GameObject::Create("New").GetScene(), scenes().GetSceneByName("Overlay"));

    scenes().UnloadScene("Overlay");
    EXPECT_EQ(scenes().ActiveScene()->Name(), "Main") << "unloading the active scene makes another one active";
}

TEST_F(SceneLoading, ALoadAskedDuringAFrameHappensAtItsEnd) {
    // Asks for a load from inside Update. The stored operation doubles as the mark that the
    // request was made, so a later Update would not repeat it.
    struct Loader : Component {
        std::shared_ptr<const SceneOperation> load;
        bool stillHere = false;
        void Update() override {
            if (load) return;
            load = Scenes().LoadScene("Main");
            stillHere = !load->IsDone() && GameObject::Find("IntroManager") != nullptr;
        }
    };
    scenes().LoadScene("Intro");
    // Sits on an object of the scene being replaced, so the reference must not be used after the
    // step.
    Loader& loader = GameObject::Find("IntroManager")->AddComponent<Loader>();
    Take(log);

    Step();
    // Intro still gets its LateUpdate after the request; the switch follows within the same step,
    // and main is awake but not yet started.
    EXPECT_THAT(Take(log), ElementsAre("intro.Start", "intro.Update", "intro.LateUpdate", "intro.OnDisable",
                                       "intro.OnDestroy", "main.Awake", "main.OnEnable"));
    EXPECT_THAT(SceneNames(scenes()), ElementsAre("Main"));
    (void)loader;  // destroyed with its scene
}

TEST_F(SceneLoading, UnknownScenesAndNonRootObjectsAreRefused) {
    LogCapture capture;
    auto load = scenes().LoadScene("Nowhere");
    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(load->Succeeded());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "There is no scene \"Nowhere\""));

    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = parent.CreateChild("Child");
    // The refusal is a warning and leaves the child where it was, still attached to its parent.
    DontDestroyOnLoad(child);
    EXPECT_EQ(child.Parent(), &parent);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "works on root objects only"));
}

// Builds its own engine instead of using the fixture, because the engine has to be destroyed
// before the log is compared. The ordinary scene goes first and the kept objects last.
TEST(SceneShutdown, DestroyingTheEngineDestroysEveryScene) {
    // Declared outside the block because the recorders still write to it while the engine is being
    // destroyed.
    CallLog log;
    {
        // Declared before the engine, so it is destroyed after it.
        FakeClock clock;
        Engine engine(clock);
        GameObject& kept = GameObject::Create("Kept");
        kept.AddComponent<Recorder>(log, "kept");
        DontDestroyOnLoad(kept);
        GameObject::Create("Plain").AddComponent<Recorder>(log, "plain");
    }
    EXPECT_THAT(log, ElementsAre("kept.Awake", "kept.OnEnable", "plain.Awake", "plain.OnEnable", "plain.OnDisable",
                                 "plain.OnDestroy", "kept.OnDisable", "kept.OnDestroy"));
}

}  // namespace
}  // namespace engine::test
