#pragma once
// Sounds made by the kit itself: a babbling, speech-like voice (where no speech program is
// installed) and the little tunes of the songs.
#include "Audio.h"
#include "Random.h"

namespace contentkit {

// Phrases of short sung syllables with pauses between them, about `seconds` long, in a
// character's own pitch (`pitch` 0..1 picks it).
Pcm BabbleVoice(Random& random, double seconds, double pitch, int rate = 22050);

// A cheerful tune on a pentatonic scale with a bass note on every beat, exactly `seconds` long.
Pcm Tune(Random& random, double seconds, int rate = 22050);

}  // namespace contentkit
