#pragma once
// The click every button of the popups and pages plays: the audio source of the scene object
// "ClickSound". A scene or a template may place that object; where none is there, the first
// click makes it (kept across scene loads) with the clip "Sounds/click" of the built-in
// resources. Main thread only.
namespace engine {
class AudioSource;
}

namespace ClickSound {

inline constexpr const char* kObjectName = "ClickSound";
inline constexpr const char* kClipPath = "Sounds/click";

// The "ClickSound" object's audio source, made when missing.
engine::AudioSource& Source();
// Plays it from the start.
void Play();

}  // namespace ClickSound
