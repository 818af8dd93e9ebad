/*
 * Answers input queries from the current engine's feed, so an Engine must exist.
 */
#include "engine/core/Input.h"

#include "EngineState.h"

namespace engine {

bool Input::GetKeyDown(Key key) { return CurrentState().input.IsDown(key); }

std::span<const PointerEvent> Input::PointerEvents() { return CurrentState().input.Pointers(); }

}  // namespace engine
