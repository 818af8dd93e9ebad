#pragma once
// Folder layout of the application's previous generation, read only to find its downloads.
#include <string>

class OldConstants {
public:
    static constexpr const char* CHARACTER_FOLDER = ".character/";
    static constexpr const char* INTRODUCE_FOLDER = ".introduce/";
    static constexpr const char* VOD_FOLDER = ".vod/";
    static constexpr const char* SONG_FOLDER = ".song/";
    static constexpr const char* SITUATION_FOLDER = ".situation/";
    static constexpr const char* KEYPAD_FOLDER = ".keypad/";
    static constexpr const char* CACHE_FOLDER = ".cache/";
    static constexpr const char* DALBO_FOLDER = ".dalboPhone/";
    static constexpr const char* OS = "Android";

    // The platform's data directory + "/dalbo/".
    static std::string GetRootPath();
    // GetRootPath() + ".dalboPhone/".
    static std::string GetDalboPath();
};
