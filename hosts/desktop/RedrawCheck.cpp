/*
 * Compares each frame with the last one drawn; a skipped frame leaves last_ alone, a forced one
 * replaces it.
 */
#include "RedrawCheck.h"

bool RedrawCheck::NeedsDrawing(std::uint64_t fingerprint, ScreenSize size, bool pointerInput) {
    const bool unchanged = last_ && last_->fingerprint == fingerprint && last_->size == size;
    if (unchanged && !pointerInput && !alwaysDraw_) return false;
    last_ = Drawn{fingerprint, size};
    return true;
}
