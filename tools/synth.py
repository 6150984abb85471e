"""Small sound synthesis kit shared by the effect and music generators.

Everything is mono float64 at RATE, written as 16-bit PCM. Noise comes from
generators seeded by the caller so the output is the same on every run.
"""
import math
import os
import wave

import numpy as np

RATE = 44100


def t_axis(dur):
    return np.arange(int(dur * RATE)) / RATE


def env_adsr(n, a=0.005, d=0.05, s=0.6, r=0.1, hold=None):
    """Linear attack, exponential-ish decay to sustain, linear release."""
    a_n, d_n, r_n = int(a * RATE), int(d * RATE), int(r * RATE)
    hold_n = n - a_n - d_n - r_n if hold is None else int(hold * RATE)
    hold_n = max(0, hold_n)
    parts = [np.linspace(0, 1, a_n, endpoint=False),
             1 - (1 - s) * (1 - np.exp(-5 * np.linspace(0, 1, d_n))),
             np.full(hold_n, s),
             np.linspace(s, 0, r_n)]
    e = np.concatenate(parts)
    if len(e) < n:
        e = np.concatenate([e, np.zeros(n - len(e))])
    return e[:n]


def env_exp(n, tau):
    """Instant attack, exponential decay with time constant tau seconds."""
    return np.exp(-np.arange(n) / (tau * RATE))


def phase_of(freq):
    """Running phase (radians) of a possibly time-varying frequency array."""
    return 2 * np.pi * np.cumsum(freq) / RATE


def sine(freq, n=None):
    if np.isscalar(freq):
        return np.sin(2 * np.pi * freq * np.arange(n) / RATE)
    return np.sin(phase_of(freq))


def saw(freq, n=None, harmonics=40):
    """Band-limited sawtooth by additive synthesis."""
    if np.isscalar(freq):
        freq = np.full(n, float(freq))
    ph = phase_of(freq)
    out = np.zeros(len(freq))
    for k in range(1, harmonics + 1):
        mask = (freq * k) < RATE / 2.2
        out += mask * np.sin(k * ph) / k
    return out * 0.6


def square(freq, n=None, harmonics=25):
    if np.isscalar(freq):
        freq = np.full(n, float(freq))
    ph = phase_of(freq)
    out = np.zeros(len(freq))
    for k in range(1, 2 * harmonics, 2):
        mask = (freq * k) < RATE / 2.2
        out += mask * np.sin(k * ph) / k
    return out * 0.8


def noise(n, seed):
    return np.random.default_rng(seed).uniform(-1, 1, n)


def biquad(x, kind, f0, q=0.707):
    """RBJ cookbook biquad; f0 may be a scalar or a per-sample array."""
    n = len(x)
    f = np.full(n, float(f0)) if np.isscalar(f0) else np.asarray(f0, dtype=float)
    f = np.clip(f, 10, RATE * 0.45)
    w = 2 * np.pi * f / RATE
    cw, sw = np.cos(w), np.sin(w)
    alpha = sw / (2 * q)
    if kind == "lp":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
    elif kind == "hp":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
    elif kind == "bp":
        b0, b1, b2 = alpha, np.zeros(n), -alpha
    else:
        raise ValueError(kind)
    a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    y = np.zeros(n)
    x1 = x2 = y1 = y2 = 0.0
    xs = x.tolist()
    B0, B1, B2, A1, A2 = b0.tolist(), b1.tolist(), b2.tolist(), a1.tolist(), a2.tolist()
    out = [0.0] * n
    for i in range(n):
        xi = xs[i]
        yi = B0[i] * xi + B1[i] * x1 + B2[i] * x2 - A1[i] * y1 - A2[i] * y2
        x2, x1, y2, y1 = x1, xi, y1, yi
        out[i] = yi
    y[:] = out
    return y


def pad(x, before=0.0, after=0.0):
    return np.concatenate([np.zeros(int(before * RATE)), x, np.zeros(int(after * RATE))])


def mix(*parts):
    n = max(len(p) for p in parts)
    out = np.zeros(n)
    for p in parts:
        out[:len(p)] += p
    return out


def at(x, start, total):
    """x placed start seconds into a buffer total seconds long."""
    out = np.zeros(int(total * RATE))
    s = int(start * RATE)
    m = min(len(x), len(out) - s)
    out[s:s + m] = x[:m]
    return out


def finish(x, peak_db=-1.0, fade_in=0.003, fade_out=0.015):
    """Removes DC, fades both edges to silence and normalises the peak."""
    x = x - np.mean(x)
    x = biquad(x, "hp", 25, 0.7)
    fi, fo = max(1, int(fade_in * RATE)), max(1, int(fade_out * RATE))
    x[:fi] *= np.linspace(0, 1, fi)
    x[-fo:] *= np.linspace(1, 0, fo)
    peak = np.max(np.abs(x))
    if peak > 0:
        x = x * (10 ** (peak_db / 20) / peak)
    x[0] = 0.0
    x[-1] = 0.0
    return x


def write_wav(path, x):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = np.round(np.clip(x, -1, 1) * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def formant_voice(f0, vowel_path, dur, seed, breath=0.08, h_onset=0.0):
    """A vocal-like exclamation: a glottal buzz through moving formants.

    f0: per-sample pitch array. vowel_path: list of (time fraction, F1, F2, F3).
    """
    n = int(dur * RATE)
    src = saw(f0, harmonics=60) + breath * noise(n, seed)
    if h_onset > 0:
        hn = int(h_onset * RATE)
        src[:hn] = src[:hn] * np.linspace(0, 1, hn) + noise(hn, seed + 1) * np.linspace(0.8, 0, hn)
    pos = np.linspace(0, 1, n)
    fr = [np.interp(pos, [p[0] for p in vowel_path], [p[k] for p in vowel_path]) for k in (1, 2, 3)]
    out = (biquad(src, "bp", fr[0], 6) * 1.0 + biquad(src, "bp", fr[1], 8) * 0.6
           + biquad(src, "bp", fr[2], 10) * 0.3)
    return out
