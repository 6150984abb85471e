#!/usr/bin/python3
"""Measures how far the music sits under the effects in a play.

Plays the shipped route twice, headless, in fresh copies of Files/, with the
mixer's output captured (--audio-out): once with music on and the effects at
0 (music alone), once with music off (effects alone); volumes otherwise at
their defaults (master 50, music 50, sound 50). Both runs take the same
course on the same virtual clock, so the captures line up sample for sample.
The play is the span from the first effect after the start-up jingle to the
last one; over it, the RMS of each capture is printed, and their difference.

    tools/music_mix.py [path/to/zanku]      (default build/zanku)
"""
import array
import math
import os
import shutil
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ROUTE_END_FRAMES = 4900  # past the route's last line (its name entry)


def capture(game, work, name, sound, music_on):
    """Runs the route in a fresh copy of Files/ and returns the captured samples."""
    run = os.path.join(work, name)
    files = os.path.join(ROOT, "Files")
    # The player's files of this checkout stay behind: the runs start afresh.
    players = {os.path.join(files, n) for n in ("Setup.ini", "Options.ini", "Debug.txt")}
    shutil.copytree(files, os.path.join(run, "Files"), ignore=lambda folder, names: [
        n for n in names if os.path.join(folder, n) in players or n.startswith("scores.dat")
        or (folder == files and n.endswith(".png"))])
    with open(os.path.join(run, "Files", "Setup.ini"), "w", newline="") as f:
        f.write("[Audio]\r\nMaster = 50\r\nSound = %d\r\nMusic = 50\r\n" % sound)
    with open(os.path.join(run, "Files", "Options.ini"), "w", newline="") as f:
        f.write("Music = %s\r\n" % ("On" if music_on else "Off"))
    out = os.path.join(run, "mix.wav")
    subprocess.run([game, "--headless", "--input", "Files/241/route.txt", "--audio-out", out,
                    "--scores", "run-scores.dat", "--frames", str(ROUTE_END_FRAMES)],
                   cwd=run, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with wave.open(out) as w:
        assert w.getnchannels() == 2 and w.getsampwidth() == 2
        samples = array.array("h", w.readframes(w.getnframes()))
        return samples, w.getframerate()


def play_span(effects, rate):
    """Sample frames from the first effect after the start-up jingle's silence to the last."""
    frames = len(effects) // 2
    sounding = [i for i in range(frames) if effects[2 * i] or effects[2 * i + 1]]
    gap = rate  # the jingle and the play are more than a second apart
    start = next(b for a, b in zip(sounding, sounding[1:]) if b - a > gap)
    return start, sounding[-1] + 1


def rms_db(samples, start, end):
    seg = samples[2 * start:2 * end]
    mean = sum(x * x for x in seg) / max(1, len(seg))
    return 20 * math.log10(math.sqrt(mean) / 32768) if mean > 0 else float("-inf")


def main():
    game = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "zanku"))
    with tempfile.TemporaryDirectory() as work:
        music, rate = capture(game, work, "music", sound=0, music_on=True)
        effects, _ = capture(game, work, "effects", sound=50, music_on=False)
    start, end = play_span(effects, rate)
    m, e = rms_db(music, start, end), rms_db(effects, start, end)
    print("play: %.1f s to %.1f s (%.1f s)" % (start / rate, end / rate, (end - start) / rate))
    print("music alone:   %6.1f dBFS RMS" % m)
    print("effects alone: %6.1f dBFS RMS" % e)
    print("music under the effects by %.1f dB" % (e - m))


if __name__ == "__main__":
    main()
