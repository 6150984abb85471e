#!/usr/bin/python3
"""Synthesises the game's sound effects and the engine's splash jingle."""
import os

import numpy as np

from synth import (RATE, at, biquad, env_adsr, env_exp, finish, formant_voice, midi, mix,
                   noise, saw, sine, square, t_axis, write_wav)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
GAME = os.path.join(ROOT, "Files", "241")
COMMON = os.path.join(ROOT, "Files", "Common")


def coin():
    # two bright blips a fourth apart
    a = square(midi(83), int(0.07 * RATE)) * env_adsr(int(0.07 * RATE), 0.002, 0.03, 0.7, 0.01)
    n = int(0.32 * RATE)
    b = (square(midi(88), n) * 0.7 + sine(midi(100), n) * 0.3) * env_exp(n, 0.09)
    x = mix(a, at(b, 0.065, 0.4))
    return finish(biquad(x, "lp", 7000), fade_out=0.03)


def fireball():
    # a lava plop followed by a rising roar
    dur = 0.6
    n = int(dur * RATE)
    t = t_axis(dur)
    plop_f = 90 + 260 * np.exp(-t * 25)
    plop = sine(plop_f) * env_exp(n, 0.06)
    roar = noise(n, 2)
    roar = biquad(roar, "lp", 400 + 2200 * t / dur, 1.2) * env_adsr(n, 0.08, 0.2, 0.7, 0.25)
    crackle = (noise(n, 3) > 0.985) * noise(n, 4) * env_adsr(n, 0.05, 0.1, 0.5, 0.3)
    x = plop * 0.8 + roar * 1.2 + biquad(crackle, "hp", 2000) * 0.5
    return finish(x, fade_out=0.06)


def brick():
    dur = 0.5
    n = int(dur * RATE)
    x = np.zeros(n)
    rng = np.random.default_rng(5)
    # a thump, then stones clattering off
    th = sine(70 + 60 * np.exp(-t_axis(0.2) * 30)) * env_exp(int(0.2 * RATE), 0.05)
    x[:len(th)] += th
    for k in range(9):
        start = 0.01 + rng.uniform(0, 0.32)
        ln = int(rng.uniform(0.02, 0.06) * RATE)
        burst = biquad(noise(ln, 10 + k), "bp", rng.uniform(700, 2600), 2.5) * env_exp(ln, 0.012)
        s = int(start * RATE)
        x[s:s + ln] += burst * rng.uniform(0.5, 1.0) * 2.5
    rumble = biquad(noise(n, 6), "lp", 500) * env_exp(n, 0.12)
    return finish(x + rumble * 0.6, fade_out=0.05)


def jump():
    # a soft springy "hup"; the game plays it at rates 1 to 1.6
    dur = 0.18
    n = int(dur * RATE)
    t = t_axis(dur)
    f = 180 + 260 * (1 - np.exp(-t * 30))
    body = (sine(f) + 0.3 * sine(2 * f)) * env_adsr(n, 0.004, 0.05, 0.5, 0.1)
    puff = biquad(noise(n, 7), "bp", 1500, 1.0) * env_exp(n, 0.025)
    return finish(body + puff * 0.4, fade_out=0.03)


def launcher():
    # a mechanical clack and a whistling zip
    dur = 0.3
    n = int(dur * RATE)
    t = t_axis(dur)
    clack = biquad(noise(int(0.03 * RATE), 8), "bp", 3000, 2) * env_exp(int(0.03 * RATE), 0.006)
    zip_f = 2200 * np.exp(-t * 7) + 300
    zipper = (sine(zip_f) * 0.6 + biquad(noise(n, 9), "bp", zip_f, 4) * 0.8) * env_adsr(n, 0.01, 0.05, 0.6, 0.2)
    return finish(mix(clack * 2.0, zipper), fade_out=0.04)


def voice(seed, f_start, f_end, vowels, dur, h=0.03):
    n = int(dur * RATE)
    pos = np.linspace(0, 1, n)
    f0 = f_start + (f_end - f_start) * pos + 4 * np.sin(2 * np.pi * 6 * pos * dur)
    x = formant_voice(f0, vowels, dur, seed, h_onset=h)
    return finish(x * env_adsr(n, 0.02, 0.05, 0.8, dur * 0.35), fade_out=0.04)


def whoosh(seed, dur=0.35):
    n = int(dur * RATE)
    t = t_axis(dur)
    sweep = 500 + 2500 * np.sin(np.pi * t / dur)
    x = biquad(noise(n, seed), "bp", sweep, 1.5)
    return finish(x * np.sin(np.pi * t / dur) ** 2, fade_out=0.03)


WALL_EXTRAS = [
    # "hup!"
    lambda: voice(20, 260, 300, [(0, 350, 900, 2300), (1, 320, 800, 2200)], 0.2, h=0.05),
    # "hah!"
    lambda: voice(21, 240, 200, [(0, 750, 1200, 2500), (1, 700, 1150, 2450)], 0.25, h=0.06),
    # "yah!"
    lambda: voice(22, 230, 280, [(0, 300, 2100, 2900), (0.3, 760, 1250, 2500), (1, 720, 1200, 2450)], 0.3),
    # "whee!"
    lambda: voice(23, 260, 420, [(0, 330, 700, 2300), (0.25, 300, 2200, 2900), (1, 290, 2300, 3000)], 0.4),
    # a rushing whoosh
    lambda: whoosh(24),
]


def life_lost_a():
    # a sad descending "wah-wah"
    dur = 0.9
    parts = []
    for i, note in enumerate((67, 66, 65)):
        ln = 0.22 if i < 2 else 0.45
        n = int(ln * RATE)
        t = t_axis(ln)
        f = midi(note) * (1 - 0.03 * t / ln)
        tone = saw(f) * env_adsr(n, 0.01, 0.05, 0.8, 0.06)
        wah = biquad(tone, "lp", 500 + 1500 * np.sin(np.pi * t / ln), 3)
        parts.append(at(wah, sum((0.22, 0.22)[:i]), dur))
    return finish(mix(*parts), fade_out=0.08)


def life_lost_b():
    # an electric zap that sinks away
    dur = 0.8
    n = int(dur * RATE)
    t = t_axis(dur)
    f = 900 * np.exp(-t * 3.5) + 60
    zap = square(f) * 0.5 + saw(f * 1.5) * 0.3
    zap = biquad(zap, "lp", 3000 * np.exp(-t * 2) + 300) * env_adsr(n, 0.005, 0.1, 0.7, 0.4)
    fizz = biquad(noise(n, 30), "hp", 3000) * env_exp(n, 0.1)
    return finish(zap + fizz * 0.3, fade_out=0.08)


def bell(freq, dur, seed=0):
    n = int(dur * RATE)
    t = t_axis(dur)
    mod = np.sin(2 * np.pi * freq * 3.5 * t) * 2.0 * np.exp(-t * 6)
    return np.sin(2 * np.pi * freq * t + mod) * env_exp(n, dur / 4)


def badge_jingle():
    total = 1.6
    parts = []
    for i, note in enumerate((72, 76, 79, 84)):
        parts.append(at(bell(midi(note), 1.0) * 0.6, i * 0.09, total))
    parts.append(at(bell(midi(88), 1.3) * 0.5, 0.36, total))
    shimmer = biquad(noise(int(total * RATE), 40), "hp", 6000) * env_adsr(int(total * RATE), 0.3, 0.2, 0.3, 0.9) * 0.08
    pad = (saw(midi(60), int(1.2 * RATE)) * 0.3 + saw(midi(67), int(1.2 * RATE)) * 0.2)
    pad = biquad(pad, "lp", 1200) * env_adsr(int(1.2 * RATE), 0.15, 0.3, 0.5, 0.6)
    return finish(mix(*parts, shimmer, at(pad, 0.3, total)), fade_out=0.15)


def main():
    sounds = {
        "001": coin, "002": fireball, "003": brick, "004": jump, "005": launcher,
        "015": life_lost_a, "016": life_lost_b,
    }
    for k, f in enumerate(WALL_EXTRAS):
        sounds["%03d" % (10 + k)] = f
    for name, make in sorted(sounds.items()):
        path = os.path.join(GAME, name + ".wav")
        write_wav(path, make())
        print("wrote", os.path.relpath(path, ROOT))
    path = os.path.join(COMMON, "badgeget.wav")
    write_wav(path, badge_jingle())
    print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
