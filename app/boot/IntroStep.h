#pragma once
// The steps of the boot, in order. AppVersion is never entered: the version check runs inside
// Intro.
#include <string_view>

enum class IntroStep {
    None,
    Logo,
    Intro,
    AppVersion,
    Agreement,
    PatchVersion,
    InitData,
    Download,
    RecoveryFile,
    Skip,
    Recovery,
    Done,
    MAX_,
};

// The enumerator's name ("Logo").
std::string_view ToString(IntroStep step);
