#!/usr/bin/python3
"""Contact sheet of an image strip over the game's dark red gradient.

    preview.py IMAGE CELL_W CELL_H SCALE OUT.png [COLS]

Only for looking at the art; nothing of the build uses it.
"""
import sys

import numpy as np
from PIL import Image


def gradient(w, h):
    # the in-game background: black at the top to dark red at the bottom
    red = np.clip((np.arange(h) // 10 + 1) * 0.5 * 960 / max(h, 1), 0, 255)
    bg = np.zeros((h, w, 4), dtype=np.uint8)
    bg[:, :, 0] = red[:, None].astype(np.uint8)
    bg[:, :, 3] = 255
    return Image.fromarray(bg, "RGBA")


def main():
    path, cw, ch, scale, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
    img = Image.open(path).convert("RGBA")
    n = (img.width // cw) * (img.height // ch)
    cols = int(sys.argv[6]) if len(sys.argv) > 6 else min(n, 8)
    rows = (n + cols - 1) // cols
    pad = 4
    sheet = gradient(cols * (cw * scale + pad) + pad, rows * (ch * scale + pad) + pad)
    per_row = img.width // cw
    for i in range(n):
        r, c = divmod(i, per_row)
        f = img.crop((c * cw, r * ch, (c + 1) * cw, (r + 1) * ch)).resize((cw * scale, ch * scale), Image.NEAREST)
        rr, cc = divmod(i, cols)
        sheet.alpha_composite(f, (pad + cc * (cw * scale + pad), pad + rr * (ch * scale + pad)))
    sheet.save(out)


if __name__ == "__main__":
    main()
