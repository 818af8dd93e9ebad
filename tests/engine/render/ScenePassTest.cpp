#include "support/EngineFixture.h"

#include "engine/render/PixelCanvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScenePass.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::test {
namespace {

// The expected screen positions below are worked out by hand: a camera at (0, 0, -10) looking
// along +z with a vertical field of view of 60 degrees on the 800 x 1280 layout, so a view point
// (x, y, z) lands at x' = 400 (1 + x / (0.625 z tan 30)), y' = 640 (1 - y / (z tan 30)).
constexpr float kTolerance = 0.01f;

void ExpectAt(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
}

class ScenePassTest : public EngineTest {
protected:
    ScenePassTest() {
        GameObject& object = GameObject::Create("Main Camera");
        object.SetTag("MainCamera");
        object.GetTransform().SetLocalPosition({0, 0, -10});
        camera = &object.AddComponent<Camera>();
        camera->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    }

    SpriteRenderer& AddSprite(const char* name, Vector3 position, Vector2 size, GameObject* parent = nullptr) {
        GameObject& object = parent ? parent->CreateChild(name) : GameObject::Create(name);
        object.GetTransform().SetLocalPosition(position);
        SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
        sprite.sprite = Sprite{texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 100};
        sprite.size = size;
        return sprite;
    }

    std::vector<const DrawTriangles*> Quads(const DrawList& list) {
        std::vector<const DrawTriangles*> quads;
        for (const DrawCommand& command : list.Commands())
            if (const auto* triangles = std::get_if<DrawTriangles>(&command)) quads.push_back(triangles);
        return quads;
    }

    std::shared_ptr<Texture> texture = std::make_shared<Texture>(4, 4, "sprite");
    Camera* camera = nullptr;
};

TEST_F(ScenePassTest, TheBackgroundColourFillsTheScreenFirst) {
    DrawList list;
    DrawScene(list);
    ASSERT_EQ(list.Commands().size(), 1u);
    const auto* background = std::get_if<DrawShape>(&list.Commands()[0]);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->rect, (Rect{0, 0, 800, 1280}));
    EXPECT_EQ(background->color, camera->backgroundColor);
}

TEST_F(ScenePassTest, WithoutAMainCameraNothingIsDrawn) {
    AddSprite("Sprite", {0, 0, 0}, {2, 2});
    camera->GetGameObject().SetTag("Untagged");
    DrawList list;
    DrawScene(list);
    EXPECT_TRUE(list.Empty());
    camera->GetGameObject().SetTag("MainCamera");
    camera->SetEnabled(false);
    DrawScene(list);
    EXPECT_TRUE(list.Empty());
}

TEST_F(ScenePassTest, AQuadFacingTheCameraProjectsItsCorners) {
    AddSprite("Sprite", {0, 0, 0}, {2, 2});
    DrawList list;
    DrawScene(list);
    const auto quads = Quads(list);
    ASSERT_EQ(quads.size(), 1u);
    const std::vector<DrawVertex>& v = quads[0]->vertices;
    ASSERT_EQ(v.size(), 6u);  // square to the view: one cell is exact
    EXPECT_EQ(quads[0]->texture, texture);
    ExpectAt(v[0].position, {289.1487f, 529.1487f}, "top left");
    ExpectAt(v[1].position, {510.8513f, 529.1487f}, "top right");
    ExpectAt(v[2].position, {510.8513f, 750.8513f}, "bottom right");
    ExpectAt(v[5].position, {289.1487f, 750.8513f}, "bottom left");
    EXPECT_EQ(v[0].uv, (Vector2{0, 0}));
    EXPECT_EQ(v[2].uv, (Vector2{1, 1}));
}

TEST_F(ScenePassTest, ATurnedQuadKeepsItsCornersAndTheirDepths) {
    SpriteRenderer& sprite = AddSprite("Sprite", {0, 0, 0}, {2, 2});
    sprite.GetGameObject().GetTransform().SetLocalEulerAngles({0, 45, 0});
    DrawList list;
    DrawScene(list);
    const auto quads = Quads(list);
    ASSERT_EQ(quads.size(), 1u);
    const std::vector<DrawVertex>& v = quads[0]->vertices;
    ASSERT_EQ(v.size(), 6u);
    // Its left edge turned away to z = 10.7071, its right edge towards the camera to 9.2929.
    ExpectAt(v[0].position, {326.7929f, 536.4695f}, "top left");
    ExpectAt(v[1].position, {484.3480f, 520.7140f}, "top right");
    ExpectAt(v[2].position, {484.3480f, 759.2860f}, "bottom right");
    ExpectAt(v[5].position, {326.7929f, 743.5305f}, "bottom left");
    EXPECT_NEAR(v[0].inverseDepth, 1 / 10.7071f, 1e-5f);
    EXPECT_NEAR(v[1].inverseDepth, 1 / 9.2929f, 1e-5f);
}

TEST_F(ScenePassTest, TheTextureFollowsThePerspective) {
    // Red on the left half, blue on the right: where they meet is the quad's middle, which the
    // camera sees at x = 400 (on the row through the centre). Texture coordinates linear on
    // screen would put it halfway between the projected edges, near x = 405.6. The two texels
    // are stretched over the quad, so filtering blends them: red leads left of 400, blue right.
    auto halves = std::make_shared<Texture>(2, 1, "halves");
    halves->MutablePixels() = {255, 0, 0, 255, 0, 0, 255, 255};
    halves->MarkChanged();
    SpriteRenderer& sprite = AddSprite("Sprite", {0, 0, 0}, {2, 2});
    sprite.sprite->texture = halves;
    sprite.sprite->rect = {0, 0, 2, 1};
    sprite.GetGameObject().GetTransform().SetLocalEulerAngles({0, 45, 0});
    DrawList list;
    DrawScene(list);
    PixelCanvas canvas(800, 1280);
    Renderer renderer;
    renderer.Draw(list, canvas);
    for (int y : {560, 640, 720}) {
        const auto red = [](std::uint32_t rgb) { return static_cast<int>(rgb >> 16); };
        const auto blue = [](std::uint32_t rgb) { return static_cast<int>(rgb & 0xFF); };
        EXPECT_GT(red(canvas.PixelAt(398, y)), blue(canvas.PixelAt(398, y))) << y;
        EXPECT_GT(blue(canvas.PixelAt(402, y)), red(canvas.PixelAt(402, y))) << y;
    }
}

TEST_F(ScenePassTest, ParentsMoveScaleAndTurnTheQuad) {
    GameObject& parent = GameObject::Create("Parent");
    parent.GetTransform().SetLocalPosition({1, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    AddSprite("Child", {0, 0, 0}, {1, 1}, &parent);
    DrawList list;
    DrawScene(list);
    auto quads = Quads(list);
    ASSERT_EQ(quads.size(), 1u);
    ExpectAt(quads[0]->vertices[0].position, {400, 529.1487f}, "top left");
    ExpectAt(quads[0]->vertices[2].position, {621.7025f, 750.8513f}, "bottom right");

    parent.GetTransform().SetLocalEulerAngles({0, 0, 90});  // a quarter turn: top-left goes to bottom-left
    list.Clear();
    DrawScene(list);
    quads = Quads(list);
    ASSERT_EQ(quads.size(), 1u);
    ExpectAt(quads[0]->vertices[0].position, {400, 750.8513f}, "top left after the turn");
}

TEST_F(ScenePassTest, FlipAndTheSpriteRectangleChooseTheTextureCoordinates) {
    SpriteRenderer& sprite = AddSprite("Sprite", {0, 0, 0}, {2, 2});
    sprite.sprite->rect = {2, 0, 2, 1};  // the right half of the bottom row (from the lower-left)
    sprite.flipX = true;
    DrawList list;
    DrawScene(list);
    const auto quads = Quads(list);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0]->vertices[0].uv, (Vector2{1, 0.75f}));
    EXPECT_EQ(quads[0]->vertices[2].uv, (Vector2{0.5f, 1}));
}

// Lower sortingOrder first; equal ones far to near. A character's parts lie in one plane and
// keep their order when the camera turns and sees some of them a little nearer.
TEST_F(ScenePassTest, QuadsDrawBySortingOrderThenFarToNear) {
    struct Part {
        const char* name;
        Vector3 position;
        int sortingOrder;
    };
    struct Case {
        const char* what;
        Vector3 cameraEuler;
        std::vector<Part> parts;
        std::vector<std::string> expected;  // in drawing order
    };
    const Case cases[] = {
        {"the order decides before the depth", {0, 0, 0},
         {{"Near, on top", {0, 0, 0}, 5}, {"Far", {0, 0, 5}, 9}, {"Near, below", {0.5f, 0, 0}, 1}},
         {"Near, below", "Near, on top", "Far"}},
        {"equal orders go far to near", {0, 0, 0},
         {{"Near", {0, 0, 0}, 2}, {"Far", {0, 0, 5}, 2}, {"Middle", {0.5f, 0, 2}, 2}},
         {"Far", "Middle", "Near"}},
        {"parts in one plane keep their order when the camera turns", {6, 10, 0},
         {{"Arm", {-1.5f, 0, 10}, 3}, {"Body", {0, 0, 10}, 1}, {"Face", {1.5f, 1, 10}, 2},
          {"Background", {0, 0, 20}, -100}},
         {"Background", "Body", "Face", "Arm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->GetGameObject().GetTransform().SetLocalEulerAngles(c.cameraEuler);
        std::vector<GameObject*> made;
        for (const Part& part : c.parts) {
            SpriteRenderer& sprite = AddSprite(part.name, part.position, {1, 1});
            sprite.sortingOrder = part.sortingOrder;
            made.push_back(&sprite.GetGameObject());
        }
        // Each part's colour tells its place in the expected order.
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            GameObject::Find(c.expected[i])->GetComponent<SpriteRenderer>()->color = {0, 0, static_cast<float>(i), 1};
        DrawList list;
        DrawScene(list);
        const auto quads = Quads(list);
        ASSERT_EQ(quads.size(), c.expected.size());
        for (std::size_t i = 0; i < quads.size(); ++i)
            EXPECT_EQ(quads[i]->vertices[0].color.b, static_cast<float>(i)) << c.expected[i];
        for (GameObject* object : made) DestroyImmediate(object);
    }
}

TEST_F(ScenePassTest, WhatTheCameraCannotSeeIsLeftOut) {
    AddSprite("Behind", {0, 0, -20}, {2, 2});
    AddSprite("Beyond the far clip", {0, 0, 2000}, {2, 2});
    AddSprite("Hidden", {0, 0, 0}, {2, 2}).GetGameObject().SetActive(false);
    AddSprite("Disabled", {0, 0, 0}, {2, 2}).SetEnabled(false);
    AddSprite("No picture", {0, 0, 0}, {2, 2}).sprite.reset();
    AddSprite("No size", {0, 0, 0}, {0, 0}).sprite->rect = {0, 0, 0, 0};
    DrawList list;
    DrawScene(list);
    EXPECT_TRUE(Quads(list).empty());
}

TEST_F(ScenePassTest, AQuadThroughTheNearPlaneIsCutThere) {
    // A wall below eye height, turned to run along the view from z = -20 to z = +20: cut at the
    // near clip (z = 0.3 in front of the camera at -10), the rest kept.
    SpriteRenderer& sprite = AddSprite("Wall", {0, -2, 0}, {40, 2});
    sprite.GetGameObject().GetTransform().SetLocalEulerAngles({0, 90, 0});
    DrawList list;
    DrawScene(list);
    const auto quads = Quads(list);
    ASSERT_EQ(quads.size(), 1u);
    const std::vector<DrawVertex>& v = quads[0]->vertices;
    ASSERT_EQ(v.size(), 6u);  // still four corners: two of them moved onto the near plane
    float nearest = 0;
    for (const DrawVertex& vertex : v) {
        EXPECT_TRUE(std::isfinite(vertex.position.x) && std::isfinite(vertex.position.y));
        EXPECT_GT(vertex.position.y, 640);  // below the horizon
        nearest = std::max(nearest, vertex.inverseDepth);
        EXPECT_LE(vertex.inverseDepth, 1 / 0.3f + 1e-3f);
    }
    EXPECT_NEAR(nearest, 1 / 0.3f, 1e-3f);
    // The texture is cut with it: the new corners show the part of the picture at z = -9.7,
    // the far (left) end of the picture at z = +20 staying the first corner.
    EXPECT_EQ(v[0].uv.x, 0);
    EXPECT_NEAR(v[1].uv.x, (20 + 9.7f) / 40, 1e-4f);
}

TEST(ScenePerspective, MapsViewPointsToTheScreen) {
    const ScenePerspective view({0, 0, 0}, Quaternion::Identity(), 90, 0.3f, 1000, {800, 1280});
    // tan 45 = 1: a point at x = 0.625 z is at the right edge, at y = z the top edge.
    ExpectAt(view.ToScreen({0.625f * 4, 4, 4}), {800, 0}, "top right");
    ExpectAt(view.ToScreen({0, 0, 7}), {400, 640}, "centre");
    const ScenePerspective turned({0, 0, 0}, Quaternion::Euler({0, 90, 0}), 90, 0.3f, 1000, {800, 1280});
    const Vector3 ahead = turned.ToView({5, 0, 0});  // turned a quarter to the right, +x is ahead
    EXPECT_NEAR(ahead.z, 5, 1e-4f);
    EXPECT_NEAR(ahead.x, 0, 1e-4f);
}

}  // namespace
}  // namespace engine::test
