#pragma once
// Kinds of asset; the kind selects the file extension of an asset's name.
#include <string>

enum class KrResourceType : int {
    Template = 0,
    Material = 1,
    Scene = 2,
    Table = 3,
    AniClip = 4,
    AniController = 5,
    Font = 6,
    Music = 7,
    Sound = 8,
    Movie = 9,
};

// The enumerator's name ("Font"), or the number for a value outside the list.
std::string ToString(KrResourceType type);
