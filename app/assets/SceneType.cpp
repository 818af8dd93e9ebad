/*
 * Turns a scene slot into its tag; a value that matches no case leaves the switch and is printed
 * as a number, so 7 gives "7".
 */
#include "assets/SceneType.h"

std::string ToString(SceneType type) {
    switch (type) {
        case SceneType::None: return "None";
        case SceneType::Intro: return "Intro";
        case SceneType::Main: return "Main";
    }
    return std::to_string(static_cast<int>(type));
}
