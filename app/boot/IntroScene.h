#pragma once
// The boot scene's screen: the template "UI/Intro/Intro" with its IntroManager, placed in the
// scene being built. The application root must exist first (its services are started).
namespace engine {
class Scene;
}
class IntroManager;

inline constexpr const char* kIntroTemplate = "UI/Intro/Intro";

// The IntroManager placed, or nullptr (logged) when the template does not load.
IntroManager* BuildIntroScreen();
