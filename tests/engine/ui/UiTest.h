#pragma once
// A canvas over the reference layout on a fresh engine, helpers to build UI objects, and a
// finger that presses, moves and lifts across stepped frames.
#include "support/EngineFixture.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiPass.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace engine::test {

// A RectTransform's layout: by default 100 x 100 centred in the parent.
struct Layout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    Vector3 euler;
    Vector3 scale{1, 1, 1};

    Layout& Anchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
        return *this;
    }
    Layout& Pivot(Vector2 value) {
        pivot = value;
        return *this;
    }
    Layout& At(Vector2 value) {
        anchoredPosition = value;
        return *this;
    }
    Layout& Size(Vector2 value) {
        sizeDelta = value;
        return *this;
    }
    Layout& Turned(float degrees) {
        euler = {0, 0, degrees};
        return *this;
    }
    Layout& Scaled(Vector3 value) {
        scale = value;
        return *this;
    }
};

// A rectangle given by its top-left corner in screen space (relative to the parent's top-left
// corner) and its size.
inline Layout AtTopLeft(float x, float y, float width, float height) {
    return Layout().Anchors({0, 1}, {0, 1}).Pivot({0, 1}).At({x, -y}).Size({width, height});
}

// Over the whole parent.
inline Layout Stretched() { return Layout().Anchors({0, 0}, {1, 1}).Size({0, 0}); }

class UiTest : public EngineTest {
protected:
    GameObject& AddCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject& object = GameObject::Create(name, TransformKind::Rect);
        object.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return object;
    }

    static GameObject& Add(GameObject& parent, const std::string& name, const Layout& layout = {}) {
        GameObject& child = parent.CreateChild(name, TransformKind::Rect);
        RectTransform& rect = *child.GetRectTransform();
        rect.SetAnchorMin(layout.anchorMin);
        rect.SetAnchorMax(layout.anchorMax);
        rect.SetPivot(layout.pivot);
        rect.SetAnchoredPosition(layout.anchoredPosition);
        rect.SetSizeDelta(layout.sizeDelta);
        rect.SetLocalEulerAngles(layout.euler);
        rect.SetLocalScale(layout.scale);
        return child;
    }

    static Image& Paint(GameObject& object, Color color) {
        Image& image = object.AddComponent<Image>();
        image.color = color;
        return image;
    }

    static DrawList Draw() {
        DrawList list;
        DrawUi(list);
        return list;
    }

    // One finger (pointer 0), a frame of 1/60 s after each step.
    void Down(Vector2 at) {
        engine.GetInputFeed().PointerDown(0, at);
        Step(kFrame);
    }
    void MoveTo(Vector2 at) {
        engine.GetInputFeed().PointerMove(0, at);
        Step(kFrame);
    }
    void Up(Vector2 at) {
        engine.GetInputFeed().PointerUp(0, at);
        Step(kFrame);
    }
    // Down at `from`, `moves` even steps to `to`, a frame each, then up at `to`: at once, or
    // after holding still for a frame (no speed left for a flick or gliding).
    enum class Release { Moving, Still };
    void Drag(Vector2 from, Vector2 to, int moves = 4, Release release = Release::Still) {
        Down(from);
        for (int i = 1; i <= moves; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
        if (release == Release::Still) Step(kFrame);
        Up(to);
    }

    static constexpr double kFrame = 1.0 / 60;

    GameObject& canvas = AddCanvas();
};

// The corners of a quad command (top-left, top-right, bottom-right, bottom-left).
inline std::array<Vector2, 4> QuadCorners(const DrawTriangles& quad) {
    return {quad.vertices.at(0).position, quad.vertices.at(1).position, quad.vertices.at(2).position,
            quad.vertices.at(5).position};
}

inline void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

inline void ExpectNear(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// The commands of a list of one kind.
template <class T>
std::vector<T> CommandsOf(const DrawList& list) {
    std::vector<T> found;
    for (const DrawCommand& command : list.Commands())
        if (const T* typed = std::get_if<T>(&command)) found.push_back(*typed);
    return found;
}

}  // namespace engine::test
