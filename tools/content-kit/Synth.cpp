/*
 * Makes short sounds from sums of sine waves. Both public functions fill a silent buffer of
 * doubles, let AddNote add overlapping notes to it, and convert it to 16-bit samples once at the
 * end. Pitches are counted in semitones from a base frequency, and times are in seconds until
 * AddNote turns them into sample positions.
 */
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace contentkit {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Adds a note with a few harmonics and a soft attack and decay.
void AddNote(std::vector<double>& mix, int rate, double start, double length, double frequency, double volume,
             double decay) {
    const auto first = static_cast<std::size_t>(start * rate);
    const auto count = static_cast<std::size_t>(length * rate);
    // Notes that run past the buffer are cut off, so the sound keeps its length.
    for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Ramps of 15 ms at the start and 30 ms at the end bring the note to zero at both ends; a
        // sudden jump would click.
        const double attack = std::min(1.0, t / 0.015);
        const double release = std::min(1.0, (length - t) / 0.03);
        const double envelope = attack * release * std::exp(-decay * t);
        const double phase = kTwoPi * frequency * t;
        mix[first + i] += volume * envelope * (std::sin(phase) + 0.4 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase));
    }
}

Pcm ToPcm(const std::vector<double>& mix, int rate) {
    Pcm sound;
    sound.rate = rate;
    sound.samples.reserve(mix.size());
    // Added notes can pass 1.0, so the sum is clamped before it is scaled; 32000 stays within 16
    // bits.
    for (double value : mix)
        sound.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32000)));
    return sound;
}

// 12 steps double the frequency, and negative steps lower it.
double Semitones(double base, int steps) { return base * std::pow(2.0, steps / 12.0); }

}  // namespace

Pcm BabbleVoice(Random& random, double seconds, double pitch, int rate) {
    std::vector<double> mix(static_cast<std::size_t>(seconds * rate), 0.0);
    const double base = 220 + 120 * pitch;
    double time = 0.2;
    // A syllable lasts at most 0.22 s, so one that starts before this limit ends inside the
    // buffer. At 0.5 s or less the sound stays silent.
    while (time < seconds - 0.3) {
        const int syllables = random.Between(4, 8);
        int step = random.Between(0, 4);
        for (int i = 0; i < syllables && time < seconds - 0.3; ++i) {
            const double length = random.Between(0.12, 0.22);
            // Each syllable moves a little from the last one, and the clamp stops the pitch from
            // drifting away.
            step = std::clamp(step + random.Between(-2, 2), -2, 7);
            AddNote(mix, rate, time, length, Semitones(base, step), 0.35, 4);
            time += length + 0.04;
        }
        time += random.Between(0.35, 0.6);
    }
    return ToPcm(mix, rate);
}

Pcm Tune(Random& random, double seconds, int rate) {
    static constexpr std::array<int, 6> kScale = {0, 2, 4, 7, 9, 12};
    std::vector<double> mix(static_cast<std::size_t>(std::lround(seconds * rate)), 0.0);
    const double root = Semitones(261.63, random.Between(0, 5));  // from C4
    const double beat = 0.5;
    std::size_t degree = static_cast<std::size_t>(random.Between(0, 3));
    for (double time = 0; time < seconds - 0.05;) {
        const double length = std::min(random.Between(0, 3) == 0 ? beat : beat / 2, seconds - time);
        const int move = random.Between(-2, 2);
        // `degree` is unsigned, so the step down is taken as int and clamped before it is
        // converted back.
        degree = static_cast<std::size_t>(std::clamp(static_cast<int>(degree) + move, 0, static_cast<int>(kScale.size()) - 1));
        AddNote(mix, rate, time, length, Semitones(root, kScale[degree]), 0.3, 3);
        time += length;
    }
    for (double time = 0; time < seconds - 0.05; time += beat) {
        // The third beat of every four plays 7 semitones up, a fifth; the others play the root, an
        // octave below the melody's.
        const int bass = static_cast<int>(time / beat) % 4 == 2 ? 7 : 0;
        AddNote(mix, rate, time, std::min(beat, seconds - time), Semitones(root / 2, bass), 0.2, 6);
    }
    return ToPcm(mix, rate);
}

}  // namespace contentkit
