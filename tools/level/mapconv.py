#!/usr/bin/python3
"""Turns a text level map into the level image the game reads.

    mapconv.py MAP PNG      convert
    mapconv.py --legend     print the legend

The map has exactly 64 lines of exactly 512 characters: one character per
64x64 cell, line 1 is the top row. The image has one pixel per cell; each
colour below is one of the game's cell rules (the game only looks at the top
four bits of each channel). On any error nothing is written and the message
names the line and column (both counted from 1).
"""
import sys

COLS, ROWS = 512, 64

# character: (colour, what the cell holds)
LEGEND = {
    ".": ((0, 0, 0), "empty"),
    "#": ((255, 255, 255), "block"),
    "B": ((216, 216, 216), "brick, four stages"),
    "b": ((200, 200, 200), "brick, two stages left"),
    "c": ((184, 184, 184), "brick, last stage"),
    "F": ((255, 0, 0), "fire-bar pivot, turning clockwise"),
    "f": ((232, 0, 0), "fire-bar pivot, turning anticlockwise"),
    "~": ((168, 0, 0), "lava"),
    "W": ((136, 0, 0), "lava with a fireball, phase 30*col - 30*row"),
    "M": ((120, 0, 0), "lava with a fireball, phase 30*row - 30*col"),
    "o": ((255, 255, 0), "coin"),
    "S": ((0, 255, 0), "player start"),
    "V": ((0, 0, 255), "crusher"),
    "<": ((0, 0, 200), "dart launcher firing left"),
    ">": ((0, 0, 184), "dart launcher firing right"),
}


class MapError(Exception):
    pass


def parse(text, name="map"):
    """Returns the rows of a map text, or raises MapError naming the spot."""
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()  # the newline that ends the last line
    for i, line in enumerate(lines, start=1):
        if line.endswith("\r"):
            line = line[:-1]
            lines[i - 1] = line
        if len(line) != COLS:
            raise MapError("%s:%d: line has %d characters, expected %d" % (name, i, len(line), COLS))
        for j, ch in enumerate(line, start=1):
            if ch not in LEGEND:
                raise MapError("%s:%d:%d: unknown character %r" % (name, i, j, ch))
    if len(lines) != ROWS:
        raise MapError("%s: map has %d rows, expected %d" % (name, len(lines), ROWS))
    starts = [(i + 1, j + 1) for i, line in enumerate(lines) for j, ch in enumerate(line) if ch == "S"]
    if len(starts) != 1:
        raise MapError("%s: map needs exactly one start 'S', found %d" % (name, len(starts)))
    return lines


def render(rows):
    from PIL import Image
    img = Image.new("RGBA", (COLS, ROWS))
    px = img.load()
    for r, line in enumerate(rows):
        for c, ch in enumerate(line):
            px[c, r] = LEGEND[ch][0] + (255,)
    return img


def main(argv):
    if len(argv) == 2 and argv[1] == "--legend":
        for ch, (rgb, what) in LEGEND.items():
            print("%s  %-15s %s" % (ch, "(%d,%d,%d)" % rgb, what))
        return 0
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    src, dst = argv[1], argv[2]
    try:
        with open(src, encoding="ascii", errors="replace") as f:
            rows = parse(f.read(), src)
    except (OSError, MapError) as e:
        print("mapconv: %s" % e, file=sys.stderr)
        return 1
    render(rows).save(dst, optimize=False, compress_level=9)
    coins = sum(line.count("o") for line in rows)
    print("wrote %s (%d coins)" % (dst, coins))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
