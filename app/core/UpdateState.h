#pragma once
// Result of comparing the server's newest application version with the build's.

enum class UpdateState : int {
    None = 0,      // the build is current
    Question = 1,  // an optional update exists
    Update = 2,    // the update is forced
};
