#pragma once
// A component for checking crash reporting by hand: placed on a scene object, it raises the
// error "test exception please ignore" in its first frame and then every 61st frame. The
// application never creates it.
#include "engine/scene/Component.h"

class FirebaseCrashTester : public engine::Component {
protected:
    void Update() override;

private:
    int _counter = 0;
};
