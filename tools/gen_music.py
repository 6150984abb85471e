#!/usr/bin/python3
"""Synthesises the music sample bank (two drum kits, bass, lead and
accompaniment one-shots) and writes the tune descriptions: space.ini for a
play and title.ini for the title screen.

The pitched samples sound C at ratio 1 (bass C2, accompaniment C4, lead C5):
the sequencer transposes them by playback rate.
"""
import os

import numpy as np

from synth import (RATE, biquad, env_adsr, env_exp, finish, midi, mix, noise, saw, sine,
                   square, t_axis, write_wav)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
MUSIC = os.path.join(ROOT, "Files", "241", "music")

# Every sample peaks this far under full scale. The sequencer plays music and
# effects at the same volume settings, so the bank's level alone sets how far
# the tunes sit under the effects: 6 to 10 dB in a play, as tools/music_mix.py
# measures.
PEAK_DB = -5.5


# ------------------------------------------------------------ drums

def kick(seed, f_hi=160, f_lo=48, dur=0.45, click=0.5):
    n = int(dur * RATE)
    t = t_axis(dur)
    f = f_lo + (f_hi - f_lo) * np.exp(-t * 28)
    body = sine(f) * env_exp(n, dur / 3.5)
    cl = biquad(noise(n, seed), "hp", 2500) * env_exp(n, 0.004)
    return np.tanh(1.5 * (body + cl * click))


def snare(seed, tone=190, dur=0.3, snap=1.0):
    n = int(dur * RATE)
    body = sine(tone * (1 + 0.3 * np.exp(-t_axis(dur) * 40))) * env_exp(n, 0.05)
    rattle = biquad(noise(n, seed), "bp", 4500, 0.6) * env_exp(n, 0.09)
    return body * 0.7 + rattle * snap * 1.4


def hat(seed, dur, tau, f=8000):
    n = int(dur * RATE)
    x = noise(n, seed)
    metal = sum(square(fr, n) for fr in (317, 421, 583, 817, 1013)) / 5
    x = biquad(x * 0.6 + metal * 0.5, "hp", f)
    return x * env_exp(n, tau)


def tom(seed, f0, dur=0.4):
    n = int(dur * RATE)
    t = t_axis(dur)
    f = f0 * (1 + 0.5 * np.exp(-t * 18))
    return sine(f) * env_exp(n, dur / 3) + biquad(noise(n, seed), "lp", 1200) * env_exp(n, 0.02) * 0.4


def clap(seed, dur=0.3):
    n = int(dur * RATE)
    x = np.zeros(n)
    nz = biquad(noise(n, seed), "bp", 1400, 1.2)
    for k, start in enumerate((0.0, 0.011, 0.022, 0.034)):
        s = int(start * RATE)
        x[s:] += nz[:n - s] * env_exp(n - s, 0.008 if k < 3 else 0.07)
    return x


def rim(seed):
    n = int(0.12 * RATE)
    return (sine(1700, n) * 0.5 + biquad(noise(n, seed), "bp", 3500, 3)) * env_exp(n, 0.015)


def shaker(seed):
    n = int(0.18 * RATE)
    e = env_adsr(n, 0.03, 0.04, 0.5, 0.1)
    return biquad(noise(n, seed), "hp", 6000) * e


def cowbell(seed):
    n = int(0.35 * RATE)
    x = square(540, n) + square(800, n)
    return biquad(x, "bp", 800, 2) * env_exp(n, 0.08)


def crash(seed):
    return hat(seed, 1.2, 0.35, f=4500)


def conga(seed):
    n = int(0.3 * RATE)
    t = t_axis(0.3)
    return sine(330 * (1 + 0.15 * np.exp(-t * 30))) * env_exp(n, 0.08)


KIT_A = [  # d1-1 .. d1-8
    lambda: kick(101),
    lambda: snare(102),
    lambda: hat(103, 0.08, 0.015),          # closed hat
    lambda: hat(104, 0.45, 0.12),           # open hat
    lambda: tom(105, 95),
    lambda: tom(106, 140),
    lambda: clap(107),
    lambda: rim(108),
]

KIT_B = [  # d2-1 .. d2-8: a deeper, looser kit
    lambda: kick(201, f_hi=120, f_lo=40, dur=0.8, click=0.2),
    lambda: snare(202, tone=160, dur=0.4, snap=1.3),
    lambda: shaker(203),
    lambda: hat(204, 0.9, 0.25, f=6000),    # ride-like wash
    lambda: tom(205, 200, 0.3),
    lambda: conga(206),
    lambda: cowbell(207),
    lambda: crash(208),
]


# ------------------------------------------------------------ pitched one-shots

def bass1():
    dur = 0.7
    n = int(dur * RATE)
    t = t_axis(dur)
    f = midi(36)
    x = saw(f, n) * 0.8 + square(f / 2, n) * 0.3
    x = biquad(x, "lp", 200 + 1800 * np.exp(-t * 9), 1.6)
    return x * env_adsr(n, 0.004, 0.15, 0.55, 0.25)


def bass2():
    # a round FM bass
    dur = 0.6
    n = int(dur * RATE)
    t = t_axis(dur)
    f = midi(36)
    mod = np.sin(2 * np.pi * f * t) * 1.8 * np.exp(-t * 7)
    return np.sin(2 * np.pi * f * t + mod) * env_adsr(n, 0.004, 0.1, 0.7, 0.3)


def lead1():
    dur = 0.5
    n = int(dur * RATE)
    t = t_axis(dur)
    f = midi(72) * (1 + 0.006 * np.sin(2 * np.pi * 5.5 * t) * np.clip(t * 5, 0, 1))
    x = square(f) * 0.6 + saw(f * 1.003) * 0.4
    x = biquad(x, "lp", 3500, 0.9)
    return x * env_adsr(n, 0.008, 0.08, 0.7, 0.2)


def accompany1():
    # a soft electric-piano pluck
    dur = 0.9
    n = int(dur * RATE)
    t = t_axis(dur)
    f = midi(60)
    mod = np.sin(2 * np.pi * f * 14 * t) * 0.9 * np.exp(-t * 18)
    tine = np.sin(2 * np.pi * f * t + mod)
    body = np.sin(2 * np.pi * f * 2 * t) * 0.25 * np.exp(-t * 5)
    return (tine + body) * env_exp(n, 0.3)


# ------------------------------------------------------------ the tune

SPACE_INI = """\
; Space Zanku: a moody, driving loop for the lava caves.
; Drum digits pick samples d1-N / d2-N; pitched keys are semitones around q.

[DRUMS]
STRETCH RANDOM
"1 3 2 3 1 3 2 3 1 3 2 3 1 1 2 3 "
"1 3 3 3 2 3 3 1 1 3 3 3 2 3 4 3 "
"1   2   1 1 2   1   2   1 1 2 7 "
"1 3 2 31 3 2 3 1 3 2 31 3 2 5 6 "
"3 3 3 3 3 3 3 3 3 3 3 3 3 3 4 3 "

[CHORDS]
"qqhj"
"qqhhjjqq"
"qrtq"
"qqrrhhjj"
"qh7t"

[BASS]
"q   q t q   i t q   q t q 3 r t "
"q q q q q q q q t t t t 7 7 7 7 "
"q   i   q   i   t   7   q   3   "
"q  qq  qt  tt  t7  77  7q  qi  i"

[MELODY]
STRETCH RANDOM+
"i   7   t   r 3 t       r   3   "
"q 3 r t   t 7 i   7 t   r 3 q   "
"t   t 7 i     7 t   r   3   r   "
"i  i0  o i 7 t  r  3 r t        "
"                                "

[ACCOMPANY]
STRETCH DOUBLE
"q 3 t i t 3 q 3 "
"3 t 3 t 3 t 3 t "
"q t i t q t i t "
"t   3   q   3   "
"""

TITLE_INI = """\
; Space Zanku: the title's tune, slower and starrier than the caves' loop.
; Drum digits pick samples d1-N / d2-N; pitched keys are semitones around q.

[DRUMS]
STRETCH DOUBLE
"1   3   2   3   "
"1   3 3 2   3   "
"1       2   3 3 "
"3 3 3 3 3 3 3 4 "

[CHORDS]
"qqnnvvbb"
"qqvvnnbb"
"nnvvqqbb"

[BASS]
"q       q   t   q       t   q   "
"q   q   t       q   i   t   q   "
"q       t       i       t       "

[MELODY]
STRETCH RANDOM+
"i   t   q   t   i   w   t       "
"t   i   o   i   t       q       "
"q   t   i       w   i   t   q   "
"                                "

[ACCOMPANY]
STRETCH DOUBLE
"q t i t q t i t "
"q   t   i   t   "
"t i t q t i t q "
"""


def main():
    for family, kit in (("d1", KIT_A), ("d2", KIT_B)):
        for k, make in enumerate(kit, start=1):
            path = os.path.join(MUSIC, "%s-%d.wav" % (family, k))
            write_wav(path, finish(make(), peak_db=PEAK_DB, fade_out=0.01, fade_in=0.0005))
            print("wrote", os.path.relpath(path, ROOT))
    for name, make in (("bass1", bass1), ("bass2", bass2), ("lead1", lead1),
                       ("accompany1", accompany1)):
        path = os.path.join(MUSIC, name + ".wav")
        write_wav(path, finish(make(), peak_db=PEAK_DB, fade_out=0.03))
        print("wrote", os.path.relpath(path, ROOT))
    for name, text in (("space.ini", SPACE_INI), ("title.ini", TITLE_INI)):
        path = os.path.join(MUSIC, name)
        with open(path, "w") as f:
            f.write(text)
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
