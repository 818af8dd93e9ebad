#pragma once
// The song player's two reports: the file loaded (or failed to), and playing ended.

#include <string>

struct ResultOrbiLoadedEventArgs {
    bool success = false;
    std::string errorMessage;
};

struct ResultOrbiEventArgs {
    bool endPlay = false;
    std::string errorMessage;
};
