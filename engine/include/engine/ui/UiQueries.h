#pragma once
// Where UI objects are on the screen and what a pointer would hit there: for the event system,
// tests and scripted runs. Screen space is the reference layout with the origin at the top-left
// and y down (see Canvas.h). Main thread only.
#include "engine/core/Math.h"

#include <array>
#include <vector>

namespace engine {

class GameObject;
class InputFeed;

// The corners of the object's rectangle on the screen: its top-left, top-right, bottom-right
// and bottom-left corners (turned with the object when it is rotated).
std::array<Vector2, 4> ScreenCorners(const GameObject& object);
// The axis-aligned bounds of those corners.
Rect ScreenRect(const GameObject& object);

// The object of the topmost graphic under the point that takes pointers (raycastTarget on an
// enabled graphic of an active object in a canvas's tree, not outside a RectMask above it);
// nullptr when there is none.
GameObject* RaycastUi(Vector2 screenPosition);

// An object of the UI trees as it is drawn.
struct DrawnUiObject {
    GameObject* object = nullptr;
    Rect rect;         // the bounds of its rectangle on the screen
    Rect visibleRect;  // the part of `rect` on the screen and inside the RectMasks above it
    float alpha = 1;   // the product of the CanvasGroup alphas above and on it

    // Whether a user could see it: some of it on the screen and not faded out.
    bool Visible() const { return visibleRect.width > 0 && visibleRect.height > 0 && alpha > 0; }
};

// Every active object of the root canvases' trees, in drawing order (what is drawn last is on
// top).
std::vector<DrawnUiObject> UiObjectsInDrawingOrder();

// A press and a release at the centre of the object's rectangle, handed to the next frame's
// input: what a finger's tap does. Whatever is topmost there gets it.
void Tap(InputFeed& input, const GameObject& object, int pointerId = 0);

}  // namespace engine
