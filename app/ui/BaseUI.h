#pragma once
// The base of every popup and page. The back key reaches the topmost view of the application
// root's view stack through Release(); each popup overrides it to close itself, once.
// Main thread only.
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

class BaseUI : public engine::Component {
public:
    // Marks the view released. Subclasses close themselves after MarkRelease() answers true.
    virtual void Release() { MarkRelease(); }
    bool WasReleased() const { return _wasRelease; }

    // The back key's step for the screen that owns the view stack: calls Release() on the
    // BaseUI of the topmost open view. False when no view is open (or the topmost one has no
    // BaseUI, logged): the caller then handles the key itself.
    static bool ReleaseTopView();

protected:
    // Sets the released flag; false when it was already set (the second back key press).
    bool MarkRelease();
    // Pushes this view's object on the root's view stack.
    void PushView();
    // Takes this view's object off the stack and destroys `root` (the view's own object when
    // null) at the end of the frame.
    void CloseView(engine::GameObject* root);

private:
    bool _wasRelease = false;
};
