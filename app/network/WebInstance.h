#pragma once
// The host scene object on which the request routines run. Made on first use, survives scene
// loads; destroying it stops every routine it runs. Holds no data. Main thread only.
#include "core/SingletonGameObject.h"

namespace VxNetwork {

class WebInstance : public SingletonGameObject<WebInstance> {
protected:
    void Awake() override;
};

}  // namespace VxNetwork
