#!/usr/bin/python3
"""Draws the desktop icon, as a 256 x 256 PNG and as an SVG, from the title art,
and the window's icon the game loads, 64 x 64, from the same drawing.

The icon frames the title banner's planet and hero in a rounded square of
night sky, so it follows the title art whenever that is redrawn.
"""
import math
import os
import random

import cairo

from gen_images import ROOT, rad, rgb, rrect, title_art

SIZE = 256
OUT = os.path.join(ROOT, "packaging", "icons")
NAME = "example.tarnwick.SpaceZanku"
# Small: the window system keeps a copy of it for every window.
WINDOW_ICON = os.path.join(ROOT, "Files", "241", "icon.png")
WINDOW_ICON_SIZE = 64

# The part of the 640 x 220 banner the icon shows: the hero and the planet's rim.
VIEW_X, VIEW_Y, VIEW_SIZE = 118, -52, 282


def icon_art(ctx):
    rrect(ctx, 8, 8, SIZE - 16, SIZE - 16, 44)
    ctx.clip_preserve()
    ctx.set_source(rad(SIZE * 0.35, SIZE * 0.3, 10, SIZE * 0.9,
                       [(0, (0.16, 0.1, 0.32)), (1, (0.03, 0.02, 0.09))]))
    ctx.fill()
    # a few stars where the banner has none (above and below it)
    rng = random.Random(11)
    for _ in range(24):
        x, y, r = rng.uniform(8, SIZE - 8), rng.uniform(8, SIZE - 8), rng.uniform(0.6, 1.6)
        ctx.arc(x, y, r, 0, 2 * math.pi)
        rgb(ctx, (1, 0.95, 0.85), rng.uniform(0.4, 0.9))
        ctx.fill()
    ctx.save()
    ctx.scale(SIZE / VIEW_SIZE, SIZE / VIEW_SIZE)
    ctx.translate(-VIEW_X, -VIEW_Y)
    title_art(ctx)
    ctx.restore()
    ctx.reset_clip()
    # a light rim so the icon reads on dark and light panels alike
    rrect(ctx, 8, 8, SIZE - 16, SIZE - 16, 44)
    ctx.set_line_width(4)
    rgb(ctx, (0.55, 0.85, 1.0), 0.9)
    ctx.stroke()


def setup(ctx):
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    icon_art(ctx)


def main():
    os.makedirs(OUT, exist_ok=True)
    png = os.path.join(OUT, NAME + ".png")
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, SIZE, SIZE)
    setup(cairo.Context(surf))
    surf.write_to_png(png)
    svg = os.path.join(OUT, NAME + ".svg")
    vector = cairo.SVGSurface(svg, SIZE, SIZE)
    setup(cairo.Context(vector))
    vector.finish()
    small = cairo.ImageSurface(cairo.FORMAT_ARGB32, WINDOW_ICON_SIZE, WINDOW_ICON_SIZE)
    ctx = cairo.Context(small)
    ctx.scale(WINDOW_ICON_SIZE / SIZE, WINDOW_ICON_SIZE / SIZE)
    setup(ctx)
    small.write_to_png(WINDOW_ICON)
    for path in (png, svg, WINDOW_ICON):
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
