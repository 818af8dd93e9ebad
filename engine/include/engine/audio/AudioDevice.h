#pragma once
// The process's sound output. While it is open, audio sources play through SDL2_mixer;
// otherwise (headless, no sound card, before opening, after closing) they play silently and
// keep the same time from the engine clock. Main thread only.

namespace engine {

// Opens the audio device (SDL2_mixer) if it is not open yet. False when it cannot open; the
// reason is logged once per process and sources play silently.
bool OpenAudioDevice();
// Stops every sound and closes the device; sources go on silently.
void CloseAudioDevice();
bool AudioDeviceIsOpen();

}  // namespace engine
