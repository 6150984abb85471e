#!/usr/bin/python3
"""Draws a level map with the game's tiles, for looking at the design.

    preview_level.py MAP OUT_PREFIX [CELL_PIXELS] [FIRST_ROW] [LAST_ROW]
        writes OUT_PREFIX-0.png, -1.png ... each showing 64 columns
    preview_level.py --page MAP OUT_PNG
        the whole level on one page: four bands of 128 columns, 8 pixels a
        cell, the rows that are solid rock all along left out
"""
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
TILES = os.path.join(HERE, "..", "..", "Files", "241", "BG.png")
FRAME = {"#": 0, "F": 1, "f": 1, "~": 2, "W": 2, "M": 2, "o": 3, "B": 4, "b": 6, "c": 7,
         "V": 8, ">": 9, "<": 10}


def load_tiles(cell):
    sheet = Image.open(TILES).convert("RGBA")
    return [sheet.crop((i * 64, 0, i * 64 + 64, 64)).resize((cell, cell), Image.LANCZOS) for i in range(16)]


def draw_cells(rows, tiles, cell, c0, c1, r0, r1, numbers_every):
    """Columns c0..c1-1 and rows r0..r1 over the game's dark red background."""
    img = Image.new("RGBA", ((c1 - c0) * cell, (r1 - r0 + 1) * cell), (0, 0, 0, 255))
    d = ImageDraw.Draw(img)
    for y in range(img.height):
        d.line([(0, y), (img.width, y)], fill=(int(20 + 40 * y / img.height), 0, 0, 255))
    for r in range(r0, r1 + 1):
        for c in range(c0, c1):
            ch = rows[r][c]
            x, y = (c - c0) * cell, (r - r0) * cell
            if ch in FRAME:
                img.alpha_composite(tiles[FRAME[ch]], (x, y))
            if ch in "WM":  # the fireball waiting in the lava
                d.ellipse([x + cell // 3, y - cell // 2, x + 2 * cell // 3, y - cell // 6], fill=(255, 160, 0, 255))
            if ch == "S":
                d.rectangle([x + cell // 4, y - cell, x + 3 * cell // 4, y + cell - 1], fill=(80, 255, 120, 255))
            if ch in "Ff" and cell >= 12:
                d.text((x + 2, y + 1), ch, fill=(255, 255, 255, 255))
    for c in range(c0, c1, numbers_every):
        d.text(((c - c0) * cell + 2, 2), str(c), fill=(255, 255, 255, 255))
    return img, d


def strips(rows, prefix, cell, r0, r1):
    tiles = load_tiles(cell)
    for part in range(8):
        img, d = draw_cells(rows, tiles, cell, part * 64, part * 64 + 64, r0, r1, 8)
        for r in range(r0, r1 + 1, 4):
            d.text((2, (r - r0) * cell + 2), str(r), fill=(160, 200, 255, 255))
        img.save("%s-%d.png" % (prefix, part))


def page(rows, out, cell=8, bands=4, gap=12):
    used = [r for r in range(len(rows)) if set(rows[r]) != {"#"}]
    r0, r1 = max(0, used[0] - 1), min(len(rows) - 1, used[-1] + 1)
    tiles = load_tiles(cell)
    width = len(rows[0]) // bands
    band_height = (r1 - r0 + 1) * cell
    sheet = Image.new("RGBA", (width * cell, bands * band_height + (bands - 1) * gap), (8, 8, 8, 255))
    for b in range(bands):
        img, _ = draw_cells(rows, tiles, cell, b * width, (b + 1) * width, r0, r1, 16)
        sheet.alpha_composite(img, (0, b * (band_height + gap)))
    sheet.convert("RGB").save(out, optimize=False, compress_level=9)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--page":
        rows = open(sys.argv[2]).read().split("\n")[:64]
        page(rows, sys.argv[3])
        return
    src, prefix = sys.argv[1], sys.argv[2]
    cell = int(sys.argv[3]) if len(sys.argv) > 3 else 16
    r0 = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    r1 = int(sys.argv[5]) if len(sys.argv) > 5 else 63
    rows = open(src).read().split("\n")[:64]
    strips(rows, prefix, cell, r0, r1)


if __name__ == "__main__":
    main()
