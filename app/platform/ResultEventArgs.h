#pragma once
// The answer to one permission request, as the device's permission component gives it.
#include <string>
#include <vector>

struct ResultEventArgs {
    bool _grantedOrDenined = false;     // the request as a whole was granted
    std::vector<std::string> _granted;  // full names ("android.permission.CAMERA")
    std::vector<std::string> _denined;
};
