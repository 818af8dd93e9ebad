#pragma once
// The opening and closing runs of a popup's or page's animator: the state "popup_animation"
// (popups) or "page_animation" (full pages) with the float parameter "Direction" setting the
// playing direction. The opening runs forwards from normalised time 0.3, the closing backwards
// from 0.5; the template's event at the end of the backward run calls the view's
// PopupAnimationEnd / PageAnimationEnd. Main thread only.
#include <string_view>

namespace engine {
class Animator;
}

namespace PopupAnimation {

inline constexpr std::string_view kPopupState = "popup_animation";
inline constexpr std::string_view kPageState = "page_animation";
inline constexpr std::string_view kDirection = "Direction";
inline constexpr float kOpenFrom = 0.3f;
inline constexpr float kCloseFrom = 0.5f;

// Enables the animator, "Direction" = 1, plays `state` from 0.3. Nothing without an animator.
void Open(engine::Animator* anim, std::string_view state = kPopupState);
// "Direction" = -1, plays `state` from 0.5 (again, if it is closing already). False when there
// is no animator that can play `state`: the caller then finishes the closing at once, so a
// popup never stays on the screen for want of its animation.
bool Close(engine::Animator* anim, std::string_view state = kPopupState);

}  // namespace PopupAnimation
