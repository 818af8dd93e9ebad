// VxFunction: ending the application.
#include "persist/VxFunction.h"

#include "engine/core/Engine.h"

void VxFunction::AppQuit() { engine::Engine::Current().RequestQuit(); }
