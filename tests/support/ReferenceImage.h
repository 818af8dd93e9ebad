#pragma once
// Compares a picture with a reference PNG kept in tests/data/render/. Text is drawn by FreeType,
// whose rasterising may shift a little between library versions: a pixel may differ by up to 24
// in a channel and 1 in 200 pixels by more; nothing else. DALBO_UPDATE_REFERENCE_IMAGES=1 writes
// the reference anew (look at it before committing).
#include "engine/render/Screenshot.h"

#include <string>

namespace engine::test {

// Fails the test when `shot` differs from tests/data/render/`file` beyond the tolerance above.
void ExpectMatchesReferenceImage(const Screenshot& shot, const std::string& file);

}  // namespace engine::test
