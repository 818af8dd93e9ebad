/*
 * Checks the arithmetic of transforms on small hierarchies: reading Euler angles back, composing a
 * child with its parent, changing parents, and rotating about own or world axes. Each test sets
 * local values, then compares local or world values with results worked out by hand. Comparison is
 * by component within a tolerance, as rotations pass through floating-point trigonometry.
 */
#include "support/EngineFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

constexpr float kTolerance = 1e-3f;

// The three components are checked separately, so a failure shows which axis is off.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

using Transforms = EngineTest;

TEST_F(Transforms, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 set, read;
    };
    const Case cases[] = {
        {{6, 0, 0}, {6, 0, 0}},
        {{-10, 370, 0}, {350, 10, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{0, -90, 0}, {0, 270, 0}},
    };
    // One transform serves all cases, so each set must fully replace the angles before it. A
    // negative angle gains a full turn and one above 360 loses one: -10 reads as 350, 370 as 10.
    Transform& transform = GameObject::Create("Object").GetTransform();
    for (const Case& c : cases) {
        transform.SetLocalEulerAngles(c.set);
        ExpectNear(transform.LocalEulerAngles(), c.read);
    }
}

TEST_F(Transforms, WorldValuesComposeTheParents) {
    GameObject& parent = GameObject::Create("Parent");
    parent.GetTransform().SetLocalPosition({1, 2, 3});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    Transform& child = parent.CreateChild("Child").GetTransform();
    child.SetLocalPosition({1, 0, 0});

    // The order is scale, turn, move: (1,0,0) doubles to (2,0,0), turns about y to (0,0,-2), and
    // adding the parent's (1,2,3) gives (1,2,1).
    ExpectNear(child.Position(), {1, 2, 1}, "turned by 90 about y and doubled");
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(child.EulerAngles(), {0, 90, 0});
    ExpectNear(child.InverseTransformPoint(child.TransformPoint({3, 4, 5})), {3, 4, 5});

    // SetPosition takes a world position; this one is the parent's own, so the local offset
    // becomes zero.
    child.SetPosition({1, 2, 3});
    ExpectNear(child.LocalPosition(), {0, 0, 0});
}

TEST_F(Transforms, SetParentKeepsWorldOrLocalValues) {
    GameObject& parent = GameObject::Create("Parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale({2, 1, 1});
    GameObject& kept = GameObject::Create("KeepsWorld");
    kept.GetTransform().SetLocalPosition({4, 5, 6});
    GameObject& moved = GameObject::Create("KeepsLocal");
    moved.GetTransform().SetLocalPosition({4, 5, 6});

    // KeepWorld solves for new local values: x is (4 - 10) / 2 = -3 and the x scale 1 / 2 = 0.5.
    // KeepLocal leaves them alone, so the world x becomes 10 + 2 * 4 = 18.
    kept.SetParent(&parent, ParentMode::KeepWorld);
    moved.SetParent(&parent, ParentMode::KeepLocal);

    ExpectNear(kept.GetTransform().Position(), {4, 5, 6});
    ExpectNear(kept.GetTransform().LocalPosition(), {-3, 5, 6});
    ExpectNear(kept.GetTransform().LocalScale(), {0.5f, 1, 1});
    ExpectNear(moved.GetTransform().LocalPosition(), {4, 5, 6});
    ExpectNear(moved.GetTransform().Position(), {18, 5, 6});
}

TEST_F(Transforms, RotateTurnsAboutOwnOrWorldAxes) {
    Transform& self = GameObject::Create("Self").GetTransform();
    self.SetLocalEulerAngles({0, 90, 0});
    self.Rotate({10, 0, 0}, Space::Self);
    ExpectNear(self.LocalEulerAngles(), {10, 90, 0});

    Transform& world = GameObject::Create("World").GetTransform();
    world.SetLocalEulerAngles({0, 90, 0});
    // Starting from the same 90 about y, the axis now stays fixed in the world. After that turn
    // the object's own z axis lies along world x, so the 10 degrees read back as z instead of x.
    world.Rotate({10, 0, 0}, Space::World);
    ExpectNear(world.LocalEulerAngles(), {0, 90, 10});

    // A camera at (6, 0, 0) turning by -(-354 - 6) / 30 = 12 degrees about its x axis per step.
    Transform& camera = GameObject::Create("Camera").GetTransform();
    camera.SetLocalEulerAngles({6, 0, 0});
    // Without a space argument the steps add up about x: 6 + 3 * 12 = 42. With no turn about y or
    // z, own and world x axes coincide here.
    for (int i = 0; i < 3; ++i) camera.Rotate({12, 0, 0});
    ExpectNear(camera.LocalEulerAngles(), {42, 0, 0});
}

}  // namespace
}  // namespace engine::test
