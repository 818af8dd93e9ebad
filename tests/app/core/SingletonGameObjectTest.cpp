/*
 * Runs an engine on a fake clock and checks the two ways a SingletonGameObject gets its instance.
 * Without one in a scene it makes its own object, which DestroyInstance also destroys; a component
 * already placed in a scene is adopted, and DestroyInstance merely lets go of it. The tests run a
 * frame between DestroyInstance and Find, so that a destruction carried out during the frame has
 * happened by then.
 */
#include "core/SingletonGameObject.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

namespace {

class Jukebox : public SingletonGameObject<Jukebox> {};

class SingletonGameObjectTest : public ::testing::Test {
protected:
    // A destructor's body runs before the members are destroyed, so the singleton goes while the
    // engine still exists.
    ~SingletonGameObjectTest() override { Jukebox::DestroyInstance(); }
    void Frame() {
        clock.Advance(1.0 / 60);
        engine.Frame();
    }
    engine::FakeClock clock;
    // Declared after the clock because it is constructed from it.
    engine::Engine engine{clock};
};

TEST_F(SingletonGameObjectTest, CreatesItsOwnObjectThatSurvivesSceneLoads) {
    Jukebox& made = Jukebox::Instance();
    EXPECT_EQ(&Jukebox::Instance(), &made);
    EXPECT_EQ(made.GetGameObject().Name(), "Singleton_Jukebox");
    EXPECT_EQ(made.GetGameObject().GetScene().Name(), engine::SceneManager::kKeepAcrossLoadsName);

    engine::LogCapture log;
    Jukebox::DestroyInstance();
    EXPECT_TRUE(log.Contains("Singleton_Jukebox Destroy."));
    Frame();
    EXPECT_EQ(engine::GameObject::Find("Singleton_Jukebox"), nullptr);
    EXPECT_NE(&Jukebox::Instance(), nullptr);  // a fresh one
    EXPECT_NE(engine::GameObject::Find("Singleton_Jukebox"), nullptr);
}

TEST_F(SingletonGameObjectTest, AnInstanceFoundInASceneIsOnlyForgotten) {
    engine.Scenes().RegisterBuilder("Stage", [](engine::Scene& scene) {
        engine::GameObject::Create("Placed", scene).AddComponent<Jukebox>();
    });
    engine.Scenes().LoadScene("Stage");
    Jukebox& found = Jukebox::Instance();
    EXPECT_EQ(found.GetGameObject().Name(), "Placed");

    engine::LogCapture log;
    Jukebox::DestroyInstance();
    Frame();
    EXPECT_FALSE(log.Contains("Destroy."));
    EXPECT_NE(engine::GameObject::Find("Placed"), nullptr);
}

TEST_F(SingletonGameObjectTest, DestroyWithoutInstanceIsHarmless) {
    Jukebox::DestroyInstance();
    EXPECT_FALSE(Jukebox::HasInstance());
    Jukebox::Instance();
    EXPECT_TRUE(Jukebox::HasInstance());
}

}  // namespace
