#pragma once
// What a call's character object says about itself: which background goes with it and how many
// variants of that background there are to pick from.
#include "engine/scene/Component.h"

#include <string>

class DalboContentsInfo : public engine::Component {
public:
    std::string _backgroundName;
    int _randomMax = 0;
    bool _useZoom = false;  // carried with the content, not consulted
};
