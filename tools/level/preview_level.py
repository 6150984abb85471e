#!/usr/bin/python3
"""Draws a level map with the game's tiles, for looking at the design.

    preview_level.py MAP OUT_PREFIX [CELL_PIXELS] [FIRST_ROW] [LAST_ROW]

Writes OUT_PREFIX-0.png, -1.png ... each showing 64 columns.
"""
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
TILES = os.path.join(HERE, "..", "..", "Files", "241", "BG.png")
FRAME = {"#": 0, "F": 1, "f": 1, "~": 2, "W": 2, "M": 2, "o": 3, "B": 4, "b": 6, "c": 7,
         "V": 8, ">": 9, "<": 10}


def main():
    src, prefix = sys.argv[1], sys.argv[2]
    cell = int(sys.argv[3]) if len(sys.argv) > 3 else 16
    r0 = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    r1 = int(sys.argv[5]) if len(sys.argv) > 5 else 63
    rows = open(src).read().split("\n")[:64]
    sheet = Image.open(TILES).convert("RGBA")
    tiles = [sheet.crop((i * 64, 0, i * 64 + 64, 64)).resize((cell, cell), Image.LANCZOS) for i in range(16)]
    for part in range(8):
        c0 = part * 64
        img = Image.new("RGBA", (64 * cell, (r1 - r0 + 1) * cell), (0, 0, 0, 255))
        d = ImageDraw.Draw(img)
        for y in range(img.height):
            d.line([(0, y), (img.width, y)], fill=(int(20 + 40 * y / img.height), 0, 0, 255))
        for r in range(r0, r1 + 1):
            for c in range(c0, c0 + 64):
                ch = rows[r][c]
                x, y = (c - c0) * cell, (r - r0) * cell
                if ch in FRAME:
                    img.alpha_composite(tiles[FRAME[ch]], (x, y))
                if ch in "WM":
                    d.ellipse([x + cell // 3, y - cell // 2, x + 2 * cell // 3, y - cell // 6], fill=(255, 160, 0, 255))
                if ch == "S":
                    d.rectangle([x + cell // 4, y - cell, x + 3 * cell // 4, y + cell - 1], fill=(80, 255, 120, 255))
                if ch in "Ff":
                    d.text((x + 2, y + 1), ch, fill=(255, 255, 255, 255))
        for c in range(c0, c0 + 64, 8):
            d.text(((c - c0) * cell + 2, 2), str(c), fill=(255, 255, 255, 255))
        for r in range(r0, r1 + 1, 4):
            d.text((2, (r - r0) * cell + 2), str(r), fill=(160, 200, 255, 255))
        img.save("%s-%d.png" % (prefix, part))


if __name__ == "__main__":
    main()
