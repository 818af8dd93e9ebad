"""Synthesises every sound of the app: python3 make_sounds.py OUT_DIR

Writes OUT_DIR/click.wav, ring.wav, bg_music.wav (build-art.sh encodes it as Ogg Vorbis) and
OUT_DIR/Keypad/{phone,piano,xylophone}_{0..11}.wav. Only the standard library: plain sums of
sines with envelopes, mono 16-bit. Deterministic: the same script writes the same samples.
"""

import array
import math
import os
import random
import sys
import wave

KEY_RATE = 32000  # short effects: everything they hold is well below 16 kHz
MUSIC_RATE = 44100

# Keys in the keypad's order: 1 2 3 / 4 5 6 / 7 8 9 / * 0 #.
DTMF = [(697, 1209), (697, 1336), (697, 1477),
        (770, 1209), (770, 1336), (770, 1477),
        (852, 1209), (852, 1336), (852, 1477),
        (941, 1209), (941, 1336), (941, 1477)]
# A rising C major scale, twelve notes, as semitones above the first.
SCALE = [0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19]
C4 = 261.6256


def midi_hz(semitones_above_c4):
    return C4 * 2 ** (semitones_above_c4 / 12)


def write_wav(file, samples, rate, peak):
    """Scales the samples so their largest is `peak` of full scale and writes them."""
    top = max(abs(s) for s in samples) or 1.0
    gain = peak * 32767 / top
    pcm = array.array("h", (int(round(s * gain)) for s in samples))
    if sys.byteorder == "big":
        pcm.byteswap()
    os.makedirs(os.path.dirname(file), exist_ok=True)
    with wave.open(file, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def fade_edges(samples, rate, fade_in, fade_out):
    n_in, n_out = int(fade_in * rate), int(fade_out * rate)
    for i in range(min(n_in, len(samples))):
        samples[i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_in)
    for i in range(min(n_out, len(samples))):
        samples[-1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_out)
    return samples


def partials(freq, duration, rate, parts, attack=0.004):
    """A struck tone: each partial is (ratio, level, decay time); a short attack avoids a click."""
    n = int(duration * rate)
    out = [0.0] * n
    for ratio, level, decay in parts:
        f = freq * ratio
        if f >= rate / 2 * 0.9:
            continue
        w = 2 * math.pi * f / rate
        k = math.exp(-1 / (decay * rate))
        env = level
        for i in range(n):
            out[i] += env * math.sin(w * i)
            env *= k
    a = int(attack * rate)
    for i in range(a):
        out[i] *= i / a
    return out


def dtmf(low, high):
    rate, n = KEY_RATE, int(0.35 * KEY_RATE)
    wl, wh = 2 * math.pi * low / rate, 2 * math.pi * high / rate
    # The high tone a little louder ("twist"), as telephones send it.
    samples = [0.45 * math.sin(wl * i) + 0.55 * math.sin(wh * i) for i in range(n)]
    return fade_edges(samples, rate, 0.01, 0.03)


def piano(freq):
    # Slightly stretched partials, the higher ones dying sooner; a gentle hammer at the start.
    parts = [(1.0, 1.0, 0.55), (2.002, 0.55, 0.35), (3.006, 0.28, 0.22), (4.012, 0.16, 0.15),
             (5.02, 0.08, 0.1), (6.03, 0.05, 0.08)]
    samples = partials(freq, 1.2, KEY_RATE, parts, attack=0.003)
    return fade_edges(samples, KEY_RATE, 0, 0.12)


def xylophone(freq):
    # A bar's overtones: the tuned third harmonic and an inharmonic upper one, all fading fast,
    # plus a short mallet tap.
    parts = [(1.0, 1.0, 0.16), (3.0, 0.4, 0.07), (6.27, 0.12, 0.03), (9.9, 0.05, 0.015)]
    samples = partials(freq, 0.6, KEY_RATE, parts, attack=0.001)
    rng = random.Random(int(freq))
    tap = int(0.006 * KEY_RATE)
    for i in range(tap):
        samples[i] += 0.25 * (rng.random() * 2 - 1) * math.sin(math.pi * i / tap)
    return fade_edges(samples, KEY_RATE, 0.001, 0.05)


def click():
    # A soft pop: a falling tone that dies within a few hundredths of a second.
    rate, n = KEY_RATE, int(0.08 * KEY_RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / rate
        f = 420 + 600 * math.exp(-t / 0.012)
        phase += 2 * math.pi * f / rate
        out.append(math.sin(phase) * math.exp(-t / 0.018))
    return fade_edges(out, rate, 0.001, 0.01)


def add_wrapped(buf, start, sound):
    """Mixes `sound` into the looping buffer from `start`, wrapping its tail round to the start."""
    n = len(buf)
    for i, s in enumerate(sound):
        buf[(start + i) % n] += s


def ring():
    # A cheerful 2 s ring: two quick bright arpeggios, then a rest; tails wrap so it loops.
    rate = KEY_RATE
    buf = [0.0] * (2 * rate)
    arpeggio = [12, 16, 19, 24, 19, 16, 12, 16]
    parts = [(1.0, 1.0, 0.09), (2.0, 0.3, 0.05), (3.0, 0.25, 0.03), (4.0, 0.1, 0.02)]
    notes = {s: partials(midi_hz(s), 0.35, rate, parts, attack=0.002) for s in set(arpeggio)}
    for burst in (0.0, 0.7):
        for j, s in enumerate(arpeggio):
            add_wrapped(buf, int((burst + j * 0.07) * rate), notes[s])
    return buf


# The music's tune, one bar of eighth notes a line as semitones above C4 (_: a rest), over the
# chords C Am F G: a phrase, its answer, and a closing line that leads back to the start.
_ = None
TUNE = [
    [16, _, 19, 16, 12, _, 14, 16],  # C
    [21, _, 19, 16, 12, _, 16, _],  # Am
    [17, _, 21, _, 24, 21, 17, _],  # F
    [19, _, 14, _, 11, 14, 19, _],  # G
    [16, 19, 24, _, 19, _, 16, 19],  # C
    [21, _, 24, 21, 16, _, 12, _],  # Am
    [17, 21, 24, _, 26, 24, 21, _],  # F
    [19, _, 23, _, 26, _, 23, _],  # G
    [24, _, 19, _, 16, 19, 16, 12],  # C
    [12, _, 16, _, 21, _, 19, 16],  # Am
    [17, _, 16, _, 14, 12, 14, _],  # F
    [11, _, 14, _, 19, _, 14, _],  # G, back to the start
]


def bg_music():
    """A gentle 30 s loop in C major: marimba-like plucks over a soft pad and a round bass.

    96 beats a minute, 12 bars of 4/4: C Am F G three times under TUNE. Everything that rings
    past the end wraps round to the start, so the loop has no seam.
    """
    rate = MUSIC_RATE
    beat = 60 / 96
    bars = 12
    n = int(round(bars * 4 * beat * rate))
    buf = [0.0] * n
    chords = [[0, 4, 7], [-3, 0, 4], [-7, -3, 0], [-5, -1, 2]]  # C, Am, F, G as semitones from C4
    roots = [-24, -27, -19, -17]
    marimba = [(1.0, 1.0, 0.35), (3.93, 0.3, 0.06), (9.2, 0.06, 0.02)]
    pluck_cache = {}

    def pluck(semi, length):
        key = (semi, length)
        if key not in pluck_cache:
            pluck_cache[key] = partials(midi_hz(semi), length, rate, marimba, attack=0.003)
        return pluck_cache[key]

    for bar in range(bars):
        chord = chords[bar % 4]
        start = bar * 4 * beat
        # The pad: the chord's notes an octave down, slow swell and fall over the bar.
        pad_len = int(4 * beat * rate * 1.15)
        pad = [0.0] * pad_len
        for semi in chord:
            for detune in (-0.06, 0.06):
                w = 2 * math.pi * midi_hz(semi - 12 + detune) / rate
                for i in range(pad_len):
                    pad[i] += math.sin(w * i)
        for i in range(pad_len):
            x = i / pad_len
            pad[i] *= 0.05 * math.sin(math.pi * x) ** 2
        add_wrapped(buf, int(start * rate), pad)
        # The bass on beats 1 and 3.
        for b in (0, 2):
            add_wrapped(buf, int((start + b * beat) * rate),
                        [0.5 * s for s in partials(midi_hz(roots[bar % 4]), 1.0, rate, [(1.0, 1.0, 0.4), (2.0, 0.2, 0.2)])])
        # The tune: eighth notes, the first and third beats a little louder.
        for eighth, semi in enumerate(TUNE[bar]):
            if semi is None:
                continue
            level = 0.55 if eighth % 4 == 0 else 0.42
            add_wrapped(buf, int((start + eighth * beat / 2) * rate), [level * s for s in pluck(semi, 0.9)])
        # An answering arpeggio, two octaves up, in every other bar.
        if bar % 2 == 1:
            for j, semi in enumerate(sorted(chord)):
                add_wrapped(buf, int((start + (2.5 + j * 0.25) * beat) * rate),
                            [0.18 * s for s in pluck(semi + 24, 0.6)])
    return buf


def main():
    out = sys.argv[1]
    keypad = os.path.join(out, "Keypad")
    for i, (low, high) in enumerate(DTMF):
        write_wav(os.path.join(keypad, f"phone_{i}.wav"), dtmf(low, high), KEY_RATE, 0.7)
    for i, semi in enumerate(SCALE):
        write_wav(os.path.join(keypad, f"piano_{i}.wav"), piano(midi_hz(semi)), KEY_RATE, 0.7)
        write_wav(os.path.join(keypad, f"xylophone_{i}.wav"), xylophone(midi_hz(semi + 12)), KEY_RATE, 0.7)
    write_wav(os.path.join(out, "click.wav"), click(), KEY_RATE, 0.5)
    write_wav(os.path.join(out, "ring.wav"), ring(), KEY_RATE, 0.7)
    write_wav(os.path.join(out, "bg_music.wav"), bg_music(), MUSIC_RATE, 0.5)


if __name__ == "__main__":
    main()
