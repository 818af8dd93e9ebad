#pragma once
// --template NAME: a built-in template (e.g. "UI/Gallery") shown over the first scene once the
// application has started, so that a person (or a screenshot) can look at it. Its canvases are
// drawn above the canvases that exist when it is made.
#include <string>

// Instantiates the template `name` of the built-in resources folder as a root of the active
// scene. Throws std::runtime_error naming the template and the reason when it does not load.
void StartTemplate(const std::string& name);
