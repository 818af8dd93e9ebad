/*
 * Keeps the layout's width at kReferenceWidth and derives its height from the aspect of the pixel
 * size, with the default height when a side is not positive or there is no screen.
 */
#include "engine/render/ReferenceLayout.h"

#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"

namespace engine {

Vector2 ReferenceLayoutOf(int width, int height) {
    if (width <= 0 || height <= 0) return {kReferenceWidth, kDefaultReferenceHeight};
    return {kReferenceWidth, kReferenceWidth * static_cast<float>(height) / static_cast<float>(width)};
}

Vector2 CurrentReferenceLayout() {
    const Screen* screen = Platform().screen;
    return screen ? ReferenceLayoutOf(screen->Width(), screen->Height())
                  : Vector2{kReferenceWidth, kDefaultReferenceHeight};
}

}  // namespace engine
