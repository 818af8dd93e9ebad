#pragma once
// Scene slots of the scene front end. The names are also the tags of the root objects that a
// slot switches on and off.
#include <string>

enum class SceneType : int {
    None = 0,
    Intro = 1,
    Main = 2,
};

// "None", "Intro", "Main", or the number for a value outside the list.
std::string ToString(SceneType type);
