#!/usr/bin/python3
"""Tests of the level map converter and of the shipped level.

Run: /usr/bin/python3 tests/content/test_mapconv.py   (needs python3-pil)
"""
import os
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TOOL = os.path.join(ROOT, "tools", "level", "mapconv.py")
MAP = os.path.join(ROOT, "tools", "level", "001.map")
LEVEL = os.path.join(ROOT, "Files", "241", "levels", "001.png")

# The game's cell rules, read from the top four bits of each channel:
# (R, G, B) -> (cell kind, what else the cell starts).
RULES = {
    (15, 15, 15): (1, None), (13, 13, 13): (5, None), (12, 12, 12): (7, None),
    (11, 11, 11): (8, None), (15, 0, 0): (2, "spin+"), (14, 0, 0): (2, "spin-"),
    (10, 0, 0): (3, None), (8, 0, 0): (3, "fireball c-r"), (7, 0, 0): (3, "fireball r-c"),
    (15, 15, 0): (4, None), (0, 15, 0): (0, "start"), (0, 0, 15): (0, "crusher"),
    (0, 0, 12): (11, None), (0, 0, 11): (10, None),
}

# What each legend character must become in the game.
EXPECTED = {
    ".": None, "#": (1, None), "B": (5, None), "b": (7, None), "c": (8, None),
    "F": (2, "spin+"), "f": (2, "spin-"), "~": (3, None), "W": (3, "fireball c-r"),
    "M": (3, "fireball r-c"), "o": (4, None), "S": (0, "start"), "V": (0, "crusher"),
    "<": (11, None), ">": (10, None),
}


def decode(pixel):
    r, g, b = pixel[0] // 16, pixel[1] // 16, pixel[2] // 16
    return RULES.get((r, g, b))


def blank_rows():
    rows = [["."] * 512 for _ in range(64)]
    rows[10][10] = "S"
    return rows


def text_of(rows, sep="\n"):
    return sep.join("".join(r) for r in rows) + sep


def run(text):
    with tempfile.TemporaryDirectory() as d:
        src, dst = os.path.join(d, "t.map"), os.path.join(d, "t.png")
        with open(src, "w", newline="") as f:
            f.write(text)
        p = subprocess.run([sys.executable, TOOL, src, dst], capture_output=True, text=True)
        img = Image.open(dst).convert("RGBA") if os.path.exists(dst) else None
        if img is not None:
            img.load()
        return p.returncode, p.stderr, img


class ConverterTest(unittest.TestCase):
    def test_every_legend_character_reads_back_as_its_rule(self):
        rows = blank_rows()
        chars = [c for c in EXPECTED if c != "S"]
        for i, ch in enumerate(chars):
            rows[20][100 + i] = ch
        code, err, img = run(text_of(rows))
        self.assertEqual(code, 0, err)
        self.assertEqual(img.size, (512, 64))
        for i, ch in enumerate(chars):
            self.assertEqual(decode(img.getpixel((100 + i, 20))), EXPECTED[ch], ch)
        self.assertEqual(decode(img.getpixel((10, 10))), EXPECTED["S"])

    def test_windows_line_ends_are_accepted(self):
        code, err, img = run(text_of(blank_rows(), "\r\n"))
        self.assertEqual(code, 0, err)

    def test_bad_maps_are_rejected_with_the_place_named(self):
        def short_line(rows):
            rows[4].pop()

        def long_line(rows):
            rows[4].append(".")

        def unknown(rows):
            rows[6][299] = "Q"

        def missing_row(rows):
            rows.pop()

        def extra_row(rows):
            rows.append(["."] * 512)

        def no_start(rows):
            rows[10][10] = "."

        def two_starts(rows):
            rows[11][11] = "S"

        cases = [
            (short_line, ":5: line has 511 characters, expected 512"),
            (long_line, ":5: line has 513 characters, expected 512"),
            (unknown, ":7:300: unknown character 'Q'"),
            (missing_row, "map has 63 rows, expected 64"),
            (extra_row, "map has 65 rows, expected 64"),
            (no_start, "exactly one start"),
            (two_starts, "exactly one start"),
        ]
        for spoil, message in cases:
            with self.subTest(message):
                rows = blank_rows()
                spoil(rows)
                code, err, img = run(text_of(rows))
                self.assertNotEqual(code, 0)
                self.assertIn(message, err)
                self.assertIsNone(img, "no image may be written for a bad map")


class ShippedLevelTest(unittest.TestCase):
    def test_level_image_is_built_from_the_map(self):
        with open(MAP) as f:
            rows = f.read().split("\n")[:64]
        img = Image.open(LEVEL).convert("RGBA")
        self.assertEqual(img.size, (512, 64))
        for r, line in enumerate(rows):
            for c, ch in enumerate(line):
                self.assertEqual(decode(img.getpixel((c, r))), EXPECTED[ch],
                                 "cell %d,%d: the image is stale, rebuild it from the map" % (c, r))

    def test_level_has_plenty_of_coins_and_a_closed_border(self):
        with open(MAP) as f:
            rows = f.read().split("\n")[:64]
        self.assertGreaterEqual(sum(r.count("o") for r in rows), 100)
        # the playing area is walled in so nothing leaves the field
        for r in range(64):
            self.assertEqual(rows[r][0], "#")
            self.assertEqual(rows[r][511], "#")
        self.assertEqual(set(rows[0]), {"#"})
        self.assertEqual(set(rows[63]), {"#"})


if __name__ == "__main__":
    unittest.main(verbosity=2)
