#pragma once
// Laying out a picture surface over its parent, as the video player shows its frames.

namespace engine {
class RectTransform;
}

namespace ImageLayout {

// Turns the video surface `rawImage` to `rotAngle` degrees and, at a quarter turn, lays it out
// so that it covers `parent` with its sides swapped; upright (0 or 180) it fills the parent. At
// any other angle only the rotation changes.
void StretchImageFullScreen(engine::RectTransform& rawImage, const engine::RectTransform& parent, int rotAngle);

}  // namespace ImageLayout
