#!/usr/bin/python3
"""Draws every image of the game and of the engine from code.

All art is vector-drawn with Cairo and assembled into the frame strips the
game loads. The output is deterministic: the only randomness comes from
generators seeded with fixed values.

Images are loaded with the "masked" flag, which turns pure black (0,0,0)
transparent, so every opaque pixel that would come out pure black is lifted to
a near-black, and every fully transparent pixel is stored as black.
"""
import math
import os
import random
import sys

import cairo
import numpy as np
from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
GAME = os.path.join(ROOT, "Files", "241")
COMMON = os.path.join(ROOT, "Files", "Common")
FONT_BOLD = os.path.join(COMMON, "Blue Highway.ttf")
FONT_TECH = os.path.join(COMMON, "Acknowledge TT BRK.ttf")

NEAR_BLACK = (8, 8, 8)
INK = (0.09, 0.08, 0.14)  # outline colour of every sprite


# ---------------------------------------------------------------- helpers

def canvas(w, h):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surf)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    return surf, ctx


def to_rgba(surf):
    """Cairo's premultiplied BGRA to straight RGBA as a uint8 array."""
    surf.flush()
    w, h = surf.get_width(), surf.get_height()
    stride = surf.get_stride()
    buf = np.frombuffer(surf.get_data(), dtype=np.uint8).reshape(h, stride)[:, :w * 4]
    bgra = buf.reshape(h, w, 4).astype(np.float64)
    a = bgra[:, :, 3]
    out = np.zeros((h, w, 4), dtype=np.float64)
    safe = np.where(a > 0, a, 1.0)
    for i, src in enumerate((2, 1, 0)):
        out[:, :, i] = np.clip(np.round(bgra[:, :, src] * 255.0 / safe), 0, 255)
    out[:, :, 3] = a
    return out.astype(np.uint8)


def finish(rgba):
    """Transparent pixels become black, opaque pure black becomes near-black."""
    rgba = rgba.copy()
    a = rgba[:, :, 3]
    rgba[a == 0, :3] = 0
    black = (a > 0) & (rgba[:, :, 0] == 0) & (rgba[:, :, 1] == 0) & (rgba[:, :, 2] == 0)
    rgba[black, :3] = NEAR_BLACK
    return rgba


def frame(w, h, draw, *args):
    surf, ctx = canvas(w, h)
    draw(ctx, *args)
    return to_rgba(surf)


def strip(frames, cols):
    """Lays equal frames left to right, top to bottom."""
    h, w = frames[0].shape[:2]
    rows = (len(frames) + cols - 1) // cols
    out = np.zeros((rows * h, cols * w, 4), dtype=np.uint8)
    for i, f in enumerate(frames):
        r, c = divmod(i, cols)
        out[r * h:(r + 1) * h, c * w:(c + 1) * w] = f
    return out


def save(rgba, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    Image.fromarray(finish(rgba), "RGBA").save(path, optimize=False, compress_level=9)
    print("wrote", os.path.relpath(path, ROOT))


def rgb(ctx, c, a=1.0):
    ctx.set_source_rgba(c[0], c[1], c[2], a)


def rrect(ctx, x, y, w, h, r):
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def lin(x0, y0, x1, y1, stops):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for off, c in stops:
        g.add_color_stop_rgba(off, c[0], c[1], c[2], c[3] if len(c) > 3 else 1.0)
    return g


def rad(cx, cy, r0, r1, stops):
    g = cairo.RadialGradient(cx, cy, r0, cx, cy, r1)
    for off, c in stops:
        g.add_color_stop_rgba(off, c[0], c[1], c[2], c[3] if len(c) > 3 else 1.0)
    return g


def inked_line(ctx, pts, width, fill, ink=INK, outline=3.0):
    for w, c in ((width + outline, ink), (width, fill)):
        ctx.set_line_width(w)
        rgb(ctx, c)
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        ctx.stroke()


def text_layer(w, h, txt, font_path, size, xy, fill, anchor="mm", stroke=0, stroke_fill=None):
    """Renders text with FreeType through PIL into an RGBA array."""
    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    f = ImageFont.truetype(font_path, size)
    if anchor.startswith("l"):
        # shrink until the text fits the image, margin included
        while size > 8 and xy[0] + f.getlength(txt) + stroke + 6 > w:
            size -= 1
            f = ImageFont.truetype(font_path, size)
    d.text(xy, txt, font=f, fill=fill, anchor=anchor, stroke_width=stroke,
           stroke_fill=stroke_fill)
    return np.array(im)


def over(dst, src):
    """Source-over compositing of straight-alpha RGBA arrays."""
    sa = src[:, :, 3:4] / 255.0
    da = dst[:, :, 3:4] / 255.0
    oa = sa + da * (1 - sa)
    safe = np.where(oa > 0, oa, 1)
    oc = (src[:, :, :3] * sa + dst[:, :, :3] * da * (1 - sa)) / safe
    return np.concatenate([np.round(oc), np.round(oa * 255)], axis=2).clip(0, 255).astype(np.uint8)


# ---------------------------------------------------------------- the hero
# Frames are 128x128 with the feet on the bottom row and the body one cell
# tall, in the frame's bottom half: the field tests centre the mask 64 pixels
# above the feet, so a 64-pixel body puts the head on a ceiling after a bump.
# The drawn body keeps inside the mask: x 39..88, y 64..127.

SUIT = (0.93, 0.95, 0.98)
SUIT_SHADE = (0.66, 0.72, 0.84)
SUIT_DARK = (0.46, 0.52, 0.66)
VISOR_HI = (0.55, 0.97, 1.0)
VISOR_LO = (0.05, 0.32, 0.62)
ACCENT = (0.2, 0.9, 1.0)
PACK = (0.36, 0.42, 0.56)
BOOT = (0.30, 0.34, 0.46)

# 50 wide: running at 9 (slow) or 13.5 pixels a frame into a wall, snapped
# back to his column's middle every frame, the mask still reaches the wall
# on either side (it reaches the next column 8 pixels from the middle).
MASK_X0, MASK_X1, MASK_Y0 = 39, 88, 64
FEET = 127
HEAD_R = 17.0
THIGH, SHIN, UPPER, FORE = 8.0, 8.0, 8.5, 8.0
HIP_Y = FEET - 3.5 - THIGH - SHIN  # ankle above the boot's sole, legs straight
TORSO = 14


def vec(angle_deg, length):
    a = math.radians(angle_deg)
    return math.sin(a) * length, math.cos(a) * length


def limb(origin, a1, a2, l1, l2):
    dx1, dy1 = vec(a1, l1)
    knee = (origin[0] + dx1, origin[1] + dy1)
    dx2, dy2 = vec(a2, l2)
    return knee, (knee[0] + dx2, knee[1] + dy2)


POSES = {
    # legs: (thigh, shin) for back and front leg; arms: (upper, fore) back/front
    "stand": dict(legs=((-8, -4), (8, 4)), arms=((-14, 6), (14, 30)), lean=0),
    "rise": dict(legs=((-20, -70), (60, -15)), arms=((-150, -170), (88, 135)), lean=2),
    "fall": dict(legs=((-14, 4), (18, 30)), arms=((-120, -150), (125, 95)), lean=-1),
    "icon": dict(legs=((-8, -4), (8, 4)), arms=((-14, 6), (100, 125)), lean=0),
}


def run_pose(i):
    p = 2 * math.pi * i / 6.0
    legs = []
    for q in (p, p + math.pi):
        thigh = 40 * math.sin(q)
        bend = 8 + 60 * max(0.0, -math.cos(q))
        legs.append((thigh, thigh - bend))
    arms = []
    for q in (p, p + math.pi):
        up = -40 * math.sin(q)
        arms.append((up, up + 70))
    return dict(legs=tuple(legs), arms=tuple(arms), lean=3, bob=abs(math.cos(p)) * 1.5)


def wall_pose(i):
    # facing the wall on the right (at x 96): a glove and a boot pressed to
    # it, so these frames reach past the mask into the wall's own column
    return dict(legs=((-8, 4), (75 + 4 * i, 40 - 4 * i)),
                arms=((-35 - 6 * i, -15), (95 + 4 * i, 85 + 3 * i)), lean=4, shift=5)


def draw_hero(ctx, pose, flash=False):
    lean = pose.get("lean", 0)
    # 2 right of the frame's middle, so that with the backpack behind him
    # the body fills the mask evenly on both sides
    hip = (66.0 + pose.get("shift", 0), HIP_Y - pose.get("bob", 0))
    shoulder = (hip[0] + lean, hip[1] - TORSO)
    # the helmet never rises above the mask's top row, outline included
    head = (hip[0] + lean * 1.2 + 1.5, max(MASK_Y0 + 1.5 + HEAD_R, shoulder[1] - 12))

    def leg(th, sh, fill):
        knee, foot = limb(hip, th, sh, THIGH, SHIN)
        inked_line(ctx, [hip, knee, foot], 8.5, fill, outline=2.5)
        # boot: a chunky rounded block, toe forward, its sole at most on the bottom row
        ctx.save()
        ctx.translate(*foot)
        ctx.rotate(math.radians(-sh * 0.5))
        rrect(ctx, -4.5, -2.5, 11, 6, 2.5)
        rgb(ctx, INK)
        ctx.set_line_width(2)
        ctx.stroke_preserve()
        rgb(ctx, BOOT)
        ctx.fill()
        ctx.restore()

    def arm(up, fo, fill):
        elbow, hand = limb(shoulder, up, fo, UPPER, FORE)
        inked_line(ctx, [shoulder, elbow, hand], 6.5, fill, outline=2.5)
        ctx.arc(hand[0], hand[1], 3.4, 0, 2 * math.pi)
        rgb(ctx, INK)
        ctx.set_line_width(2)
        ctx.stroke_preserve()
        rgb(ctx, BOOT)
        ctx.fill()

    (bl, fl), (ba, fa) = pose["legs"], pose["arms"]
    arm(*ba, SUIT_DARK)
    leg(*bl, SUIT_SHADE)

    # backpack
    ctx.save()
    ctx.translate(shoulder[0], shoulder[1])
    ctx.rotate(math.radians(lean * 1.5))
    rrect(ctx, -23, -4, 12, 21, 2.5)
    rgb(ctx, INK)
    ctx.set_line_width(2)
    ctx.stroke_preserve()
    rgb(ctx, PACK)
    ctx.fill()
    ctx.rectangle(-20, 1, 3, 3)
    rgb(ctx, ACCENT)
    ctx.fill()
    ctx.restore()

    # torso
    ctx.save()
    ctx.translate((hip[0] + shoulder[0]) / 2, (hip[1] + shoulder[1]) / 2)
    ctx.rotate(math.radians(-lean * 1.5))
    rrect(ctx, -13, -10, 26, 21, 7)
    rgb(ctx, INK)
    ctx.set_line_width(2)
    ctx.stroke_preserve()
    ctx.set_source(lin(-13, 0, 13, 0, [(0, SUIT_SHADE), (0.55, SUIT), (1, SUIT)]))
    ctx.fill()
    # belt and chest light
    ctx.rectangle(-13, 5, 26, 3)
    rgb(ctx, PACK)
    ctx.fill()
    rrect(ctx, 2, -2, 6, 5, 1.5)
    rgb(ctx, INK)
    ctx.fill()
    ctx.rectangle(3, -1, 4, 3)
    rgb(ctx, ACCENT)
    ctx.fill()
    ctx.restore()

    leg(*fl, SUIT)

    # helmet
    hx, hy = head
    ctx.arc(hx, hy, HEAD_R, 0, 2 * math.pi)
    rgb(ctx, INK)
    ctx.set_line_width(2.5)
    ctx.stroke_preserve()
    ctx.set_source(rad(hx - 5, hy - 6, 2, HEAD_R + 1, [(0, (1, 1, 1)), (0.6, SUIT), (1, SUIT_SHADE)]))
    ctx.fill()
    # antenna, leaning back so that it stays below the helmet's top
    inked_line(ctx, [(hx - 10, hy - 11), (hx - 15, hy - 14)], 1.8, SUIT_SHADE, outline=1.6)
    ctx.arc(hx - 15.5, hy - 14.5, 2, 0, 2 * math.pi)
    rgb(ctx, (1.0, 0.45, 0.25) if not flash else (1, 1, 1))
    ctx.fill()
    # visor, facing right
    ctx.save()
    ctx.translate(hx + 4.5, hy + 1.5)
    ctx.scale(1.0, 0.8)
    ctx.arc(0, 0, 11, 0, 2 * math.pi)
    ctx.restore()
    rgb(ctx, INK)
    ctx.set_line_width(2.2)
    ctx.stroke_preserve()
    ctx.set_source(lin(hx, hy - 7, hx + 6, hy + 9, [(0, VISOR_HI), (1, VISOR_LO)]))
    ctx.fill()
    ctx.save()
    ctx.translate(hx + 9, hy - 2.5)
    ctx.rotate(-0.6)
    ctx.scale(1, 0.45)
    ctx.arc(0, 0, 3.4, 0, 2 * math.pi)
    ctx.restore()
    rgb(ctx, (1, 1, 1), 0.9)
    ctx.fill()

    arm(*fa, SUIT)


def hero_mask(ctx):
    # Collision shape: a cell tall with its bottom row at the feet, rounded at
    # the top like the helmet, and narrower than a cell so that the hero fits
    # a one-cell shaft.
    rrect(ctx, MASK_X0, MASK_Y0, MASK_X1 - MASK_X0 + 1, FEET - MASK_Y0 + 1 + 8, 8)
    ctx.set_source_rgb(1, 1, 1)
    ctx.set_antialias(cairo.ANTIALIAS_NONE)
    ctx.fill()


def make_player():
    frames = []
    for i in range(64):
        if i == 7:
            f = frame(128, 128, hero_mask)
            f[:, :, 3] = np.where(f[:, :, 3] > 0, 255, 0)
        elif i == 0:
            f = frame(128, 128, draw_hero, POSES["icon"])
        elif 9 <= i <= 15:
            f = frame(128, 128, draw_hero, run_pose((i - 9) % 6))
        elif 16 <= i <= 18:
            f = frame(128, 128, draw_hero, wall_pose(i - 16))
        elif i == 19:
            f = frame(128, 128, draw_hero, POSES["rise"])
        elif i == 20:
            f = frame(128, 128, draw_hero, POSES["fall"])
        else:
            f = frame(128, 128, draw_hero, POSES["stand"])
        frames.append(f)
    return strip(frames, 8)


# ---------------------------------------------------------------- tiles

# dark and calm, so that big masses of rock stay quiet behind the action
BLOCK_BASE = (0.22, 0.24, 0.33)
BLOCK_HI = (0.42, 0.46, 0.58)
BLOCK_LO = (0.10, 0.11, 0.17)


def block_body(ctx, base=BLOCK_BASE, hi=BLOCK_HI, lo=BLOCK_LO):
    ctx.rectangle(0, 0, 64, 64)
    rgb(ctx, lo)
    ctx.fill()
    # bevel
    ctx.move_to(0, 0)
    ctx.line_to(64, 0)
    ctx.line_to(59, 5)
    ctx.line_to(5, 5)
    ctx.line_to(5, 59)
    ctx.line_to(0, 64)
    ctx.close_path()
    rgb(ctx, hi)
    ctx.fill()
    ctx.rectangle(5, 5, 54, 54)
    ctx.set_source(lin(5, 5, 59, 59, [(0, tuple(min(1, c * 1.2) for c in base)), (1, base)]))
    ctx.fill()
    # a faint inner plate edge
    ctx.set_line_width(2)
    rgb(ctx, lo, 0.35)
    ctx.rectangle(13, 13, 38, 38)
    ctx.stroke()
    rgb(ctx, hi, 0.2)
    ctx.move_to(14, 50)
    ctx.line_to(14, 14)
    ctx.line_to(50, 14)
    ctx.stroke()


def rivets(ctx, pts, lo=BLOCK_LO, hi=BLOCK_HI):
    for x, y in pts:
        ctx.arc(x, y, 2.6, 0, 2 * math.pi)
        rgb(ctx, lo)
        ctx.fill()
        ctx.arc(x - 0.7, y - 0.7, 1.5, 0, 2 * math.pi)
        rgb(ctx, hi)
        ctx.fill()


def tile_block(ctx):
    block_body(ctx)
    rivets(ctx, [(10, 10), (54, 10), (10, 54), (54, 54)])


def tile_pivot(ctx):
    block_body(ctx, base=(0.24, 0.2, 0.24))
    rivets(ctx, [(10, 10), (54, 10), (10, 54), (54, 54)])
    ctx.arc(32, 32, 17, 0, 2 * math.pi)
    rgb(ctx, INK)
    ctx.fill()
    ctx.arc(32, 32, 14, 0, 2 * math.pi)
    ctx.set_source(rad(32, 32, 0, 14, [(0, (1, 1, 0.75)), (0.35, (1, 0.75, 0.2)),
                                       (0.8, (0.9, 0.25, 0.05)), (1, (0.45, 0.05, 0.02))]))
    ctx.fill()
    ctx.set_line_width(3)
    rgb(ctx, (0.6, 0.62, 0.7))
    ctx.arc(32, 32, 17.5, 0, 2 * math.pi)
    ctx.stroke()


def tile_lava(ctx):
    ctx.rectangle(0, 0, 64, 64)
    ctx.set_source(lin(0, 0, 0, 64, [(0, (1, 0.85, 0.25)), (0.25, (1, 0.55, 0.08)),
                                     (0.7, (0.85, 0.22, 0.03)), (1, (0.6, 0.08, 0.02))]))
    ctx.fill()
    rng = random.Random(2)
    # dark crust swirls
    for _ in range(7):
        x, y = rng.uniform(0, 64), rng.uniform(18, 62)
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(rng.uniform(5, 11), rng.uniform(2, 4))
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        rgb(ctx, (0.5, 0.07, 0.02), 0.55)
        ctx.fill()
    # bright bubbles
    for _ in range(6):
        x, y = rng.uniform(4, 60), rng.uniform(10, 56)
        r = rng.uniform(1.5, 3.5)
        ctx.arc(x, y, r, 0, 2 * math.pi)
        rgb(ctx, (1, 0.95, 0.6), 0.85)
        ctx.fill()
    # wavy glowing surface: repeats at the tile edges so a pool is seamless
    ctx.move_to(0, 0)
    for x in range(0, 65, 2):
        ctx.line_to(x, 4 + 2.5 * math.sin(x / 64 * 4 * math.pi))
    ctx.line_to(64, 0)
    ctx.close_path()
    rgb(ctx, (1, 1, 0.8))
    ctx.fill()


def tile_coin(ctx):
    cx, cy = 32, 32
    ctx.arc(cx, cy, 21, 0, 2 * math.pi)
    rgb(ctx, INK)
    ctx.fill()
    ctx.arc(cx, cy, 19, 0, 2 * math.pi)
    ctx.set_source(lin(14, 14, 50, 50, [(0, (1, 0.97, 0.6)), (0.5, (1, 0.8, 0.1)), (1, (0.8, 0.45, 0.02))]))
    ctx.fill()
    ctx.arc(cx, cy, 14, 0, 2 * math.pi)
    ctx.set_source(lin(18, 18, 46, 46, [(0, (0.85, 0.55, 0.02)), (1, (1, 0.9, 0.35))]))
    ctx.fill()
    # star
    ctx.move_to(cx, cy - 10)
    for k in range(1, 10):
        r = 10 if k % 2 == 0 else 4.2
        a = -math.pi / 2 + k * math.pi / 5
        ctx.line_to(cx + r * math.cos(a), cy + r * math.sin(a))
    ctx.close_path()
    rgb(ctx, (1, 1, 0.85))
    ctx.fill()
    # shine
    ctx.set_line_width(3)
    rgb(ctx, (1, 1, 1), 0.8)
    ctx.arc(cx, cy, 16.5, math.radians(200), math.radians(250))
    ctx.stroke()


BRICK_A = (0.78, 0.46, 0.3)
BRICK_B = (0.66, 0.36, 0.23)
MORTAR = (0.3, 0.17, 0.14)


def brick_body(ctx):
    ctx.rectangle(0, 0, 64, 64)
    rgb(ctx, MORTAR)
    ctx.fill()
    rows = [(0, [(0, 30), (32, 32)]), (16, [(-16, 30), (16, 30), (48, 30)]),
            (32, [(0, 30), (32, 32)]), (48, [(-16, 30), (16, 30), (48, 30)])]
    for y, bricks in rows:
        for i, (x, w) in enumerate(bricks):
            c = BRICK_A if (i + y // 16) % 2 == 0 else BRICK_B
            rrect(ctx, x + 1, y + 1, w, 14, 2)
            rgb(ctx, c)
            ctx.fill()
            ctx.rectangle(x + 2, y + 2, w - 2, 3)
            rgb(ctx, (1, 0.75, 0.55), 0.35)
            ctx.fill()
            ctx.rectangle(x + 2, y + 12, w - 2, 2)
            rgb(ctx, (0.25, 0.1, 0.07), 0.35)
            ctx.fill()


def crack(ctx, rng, x, y, steps, width):
    pts = [(x, y)]
    a = rng.uniform(0, 2 * math.pi)
    for _ in range(steps):
        a += rng.uniform(-0.9, 0.9)
        x += 7 * math.cos(a)
        y += 7 * math.sin(a)
        pts.append((x, y))
    ctx.set_line_width(width)
    rgb(ctx, (0.12, 0.05, 0.04))
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.stroke()


def tile_brick(ctx, stage):
    brick_body(ctx)
    rng = random.Random(40 + stage)
    if stage >= 1:
        for _ in range(2 * stage):
            crack(ctx, rng, rng.uniform(8, 56), rng.uniform(8, 56), 2 + stage, 1.2 + 0.4 * stage)
    if stage >= 2:
        # chipped corners
        for cx, cy in [(0, 0), (64, 64), (64, 0)][:stage - 1]:
            ctx.move_to(cx, cy)
            ctx.line_to(cx + (10 if cx == 0 else -10), cy)
            ctx.line_to(cx, cy + (9 if cy == 0 else -9))
            ctx.close_path()
            rgb(ctx, MORTAR)
            ctx.fill()
    if stage == 3:
        # a glowing crack through the middle: about to give way
        ctx.set_line_width(2.2)
        rgb(ctx, (1, 0.55, 0.15), 0.9)
        ctx.move_to(6, 30)
        ctx.line_to(20, 36)
        ctx.line_to(30, 26)
        ctx.line_to(44, 38)
        ctx.line_to(58, 31)
        ctx.stroke()


def tile_crusher(ctx):
    ctx.rectangle(0, 0, 64, 50)
    rgb(ctx, BLOCK_LO)
    ctx.fill()
    ctx.rectangle(3, 3, 58, 44)
    ctx.set_source(lin(0, 0, 0, 48, [(0, (0.6, 0.63, 0.72)), (1, (0.32, 0.34, 0.42))]))
    ctx.fill()
    # hazard stripes
    ctx.save()
    ctx.rectangle(3, 30, 58, 14)
    ctx.clip()
    rgb(ctx, (1, 0.8, 0.1))
    ctx.paint()
    rgb(ctx, INK)
    for x in range(-20, 70, 14):
        ctx.move_to(x, 44)
        ctx.line_to(x + 7, 44)
        ctx.line_to(x + 21, 30)
        ctx.line_to(x + 14, 30)
        ctx.close_path()
        ctx.fill()
    ctx.restore()
    rivets(ctx, [(9, 9), (55, 9), (9, 23), (55, 23)])
    ctx.rectangle(18, 10, 28, 12)
    rgb(ctx, INK)
    ctx.fill()
    ctx.rectangle(20, 12, 24, 8)
    rgb(ctx, (0.9, 0.15, 0.1))
    ctx.fill()
    # teeth
    for i in range(5):
        x = 1 + i * 12.4
        ctx.move_to(x, 48)
        ctx.line_to(x + 12.4, 48)
        ctx.line_to(x + 6.2, 63)
        ctx.close_path()
        rgb(ctx, INK)
        ctx.set_line_width(1.5)
        ctx.stroke_preserve()
        ctx.set_source(lin(x, 48, x + 12, 48, [(0, (0.85, 0.88, 0.95)), (1, (0.45, 0.48, 0.58))]))
        ctx.fill()


def tile_launcher(ctx, right=True):
    if not right:
        ctx.translate(64, 0)
        ctx.scale(-1, 1)
    block_body(ctx, base=(0.26, 0.3, 0.3), hi=(0.48, 0.56, 0.52), lo=(0.1, 0.14, 0.14))
    rivets(ctx, [(10, 54), (54, 54)], lo=(0.1, 0.14, 0.14), hi=(0.48, 0.56, 0.52))
    # barrel along the top edge, where the dart leaves
    rrect(ctx, 20, 2, 44, 17, 3)
    rgb(ctx, INK)
    ctx.fill()
    ctx.rectangle(22, 4, 42, 13)
    ctx.set_source(lin(0, 4, 0, 17, [(0, (0.75, 0.78, 0.85)), (0.5, (0.45, 0.48, 0.56)), (1, (0.25, 0.27, 0.33))]))
    ctx.fill()
    ctx.rectangle(57, 6, 7, 9)
    rgb(ctx, INK)
    ctx.fill()
    # warning arrow
    ctx.move_to(18, 30)
    ctx.line_to(38, 30)
    ctx.line_to(38, 24)
    ctx.line_to(50, 36)
    ctx.line_to(38, 48)
    ctx.line_to(38, 42)
    ctx.line_to(18, 42)
    ctx.close_path()
    rgb(ctx, INK)
    ctx.set_line_width(2)
    ctx.stroke_preserve()
    rgb(ctx, (1, 0.75, 0.1))
    ctx.fill()


def tile_vent(ctx):
    block_body(ctx)
    for y in range(18, 48, 7):
        rrect(ctx, 16, y, 32, 4, 2)
        rgb(ctx, BLOCK_LO)
        ctx.fill()


def tile_panel(ctx, light):
    block_body(ctx)
    rivets(ctx, [(10, 10), (54, 10), (10, 54), (54, 54)])
    ctx.arc(32, 32, 7, 0, 2 * math.pi)
    rgb(ctx, INK)
    ctx.fill()
    ctx.arc(32, 32, 5, 0, 2 * math.pi)
    rgb(ctx, light)
    ctx.fill()


def tile_pipe(ctx):
    block_body(ctx)
    ctx.rectangle(6, 24, 52, 16)
    ctx.set_source(lin(0, 24, 0, 40, [(0, (0.7, 0.72, 0.8)), (1, (0.3, 0.32, 0.4))]))
    ctx.fill()
    for x in (14, 46):
        ctx.rectangle(x, 21, 4, 22)
        rgb(ctx, BLOCK_LO)
        ctx.fill()


def tile_grate(ctx):
    block_body(ctx)
    ctx.set_line_width(2)
    rgb(ctx, BLOCK_LO)
    for k in range(14, 52, 8):
        ctx.move_to(k, 12)
        ctx.line_to(k, 52)
        ctx.move_to(12, k)
        ctx.line_to(52, k)
    ctx.stroke()


def make_tiles():
    fs = [
        frame(64, 64, tile_block),
        frame(64, 64, tile_pivot),
        frame(64, 64, tile_lava),
        frame(64, 64, tile_coin),
    ]
    fs += [frame(64, 64, tile_brick, s) for s in range(4)]
    fs.append(frame(64, 64, tile_crusher))
    fs.append(frame(64, 64, tile_launcher, True))
    fs.append(frame(64, 64, tile_launcher, False))
    fs.append(frame(64, 64, tile_vent))
    fs.append(frame(64, 64, tile_panel, (0.3, 1, 0.5)))
    fs.append(frame(64, 64, tile_pipe))
    fs.append(frame(64, 64, tile_grate))
    fs.append(frame(64, 64, tile_panel, (1, 0.3, 0.2)))
    # frame 0 is also the collision shape of every solid cell: fully opaque
    fs[0][:, :, 3] = 255
    return strip(fs, 16)


# ---------------------------------------------------------------- flames

def flame_glow(ctx):
    ctx.rectangle(0, 0, 64, 64)
    ctx.set_source(rad(32, 32, 0, 32, [(0, (1, 0.85, 0.4, 1)), (0.3, (1, 0.55, 0.1, 0.7)),
                                       (0.7, (0.9, 0.2, 0.02, 0.25)), (1, (0.8, 0.1, 0, 0))]))
    ctx.fill()


def blob_path(ctx, cx, cy, r, rng, lumps, amp, up=0.0):
    ph = [rng.uniform(0, 2 * math.pi) for _ in range(3)]
    n = 72
    for i in range(n + 1):
        a = 2 * math.pi * i / n
        k = (math.sin(lumps * a + ph[0]) * 0.55 + math.sin((lumps + 3) * a + ph[1]) * 0.3
             + math.sin(2 * a + ph[2]) * 0.15)
        # tongues lick upwards: stretch the top of the blob
        stretch = 1 + up * max(0.0, -math.sin(a)) ** 2
        rr = r * (1 + amp * k) * stretch
        x, y = cx + rr * math.cos(a), cy + rr * math.sin(a) * 1.0
        if i == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()


def flame_ball(ctx, i):
    rng = random.Random(100 + i)
    cx, cy = 32, 34
    blob_path(ctx, cx, cy, 19, rng, 5 + i % 3, 0.16, up=0.35)
    ctx.set_source(rad(cx, cy + 3, 0, 24, [(0, (1, 0.55, 0.1)), (1, (0.85, 0.15, 0.02))]))
    ctx.fill()
    blob_path(ctx, cx, cy + 2, 13, rng, 4 + i % 2, 0.18, up=0.4)
    ctx.set_source(rad(cx, cy + 3, 0, 15, [(0, (1, 0.9, 0.4)), (1, (1, 0.6, 0.1))]))
    ctx.fill()
    blob_path(ctx, cx, cy + 4, 7, rng, 3, 0.15, up=0.3)
    rgb(ctx, (1, 1, 0.85))
    ctx.fill()


def make_flames():
    fs = [frame(64, 64, flame_glow)]
    fs += [frame(64, 64, flame_ball, i) for i in range(1, 16)]
    return strip(fs, 16)


def ember(ctx, i):
    rng = random.Random(300 + i)
    ctx.translate(32, 32)
    r = 3.5 + (i % 4) * 1.4
    ctx.arc(0, 0, r * 3.2, 0, 2 * math.pi)
    ctx.set_source(rad(0, 0, 0, r * 3.2, [(0, (1, 0.6, 0.15, 0.55)), (1, (1, 0.3, 0.05, 0))]))
    ctx.fill()
    if i % 3 == 0:
        # a short streak for some of the sparks
        ctx.set_line_width(r * 0.9)
        rgb(ctx, (1, 0.7, 0.25), 0.8)
        ctx.move_to(0, 0)
        ctx.line_to(rng.uniform(-3, 3), r * 3)
        ctx.stroke()
    ctx.arc(0, 0, r, 0, 2 * math.pi)
    ctx.set_source(rad(0, 0, 0, r, [(0, (1, 1, 0.8)), (1, (1, 0.55, 0.1))]))
    ctx.fill()


def make_embers():
    return strip([frame(64, 64, ember, i) for i in range(16)], 16)


# ---------------------------------------------------------------- darts

DART_Y = 10  # drawn along the top of the frame, level with the launcher barrel


def dart(ctx, i):
    y = DART_Y
    # motion streaks
    for k in range(3):
        ctx.set_line_width(1.5)
        rgb(ctx, (1, 0.9, 0.6), 0.35 - 0.1 * k)
        off = (i * 3 + k * 5) % 8
        ctx.move_to(2 + off, y - 3 + 3 * k)
        ctx.line_to(14 + off, y - 3 + 3 * k)
        ctx.stroke()
    # shaft
    inked_line(ctx, [(16, y), (50, y)], 4, (0.8, 0.82, 0.88), outline=2.5)
    # head
    ctx.move_to(47, y - 6)
    ctx.line_to(62, y)
    ctx.line_to(47, y + 6)
    ctx.close_path()
    rgb(ctx, INK)
    ctx.set_line_width(2)
    ctx.stroke_preserve()
    ctx.set_source(lin(47, y - 6, 47, y + 6, [(0, (1, 0.95, 0.8)), (1, (0.7, 0.25, 0.1))]))
    ctx.fill()
    # fletching flicks as it spins
    spread = 5 + 2.5 * math.sin(i / 8 * 2 * math.pi)
    for s in (-1, 1):
        ctx.move_to(26, y)
        ctx.line_to(16, y + s * spread)
        ctx.line_to(20, y)
        ctx.close_path()
        rgb(ctx, (1, 0.3, 0.2) if (i + (s > 0)) % 2 else (1, 0.8, 0.2))
        ctx.fill()
    # glint
    gx = 18 + (i * 4) % 30
    ctx.arc(gx, y - 1, 1.3, 0, 2 * math.pi)
    rgb(ctx, (1, 1, 1), 0.9)
    ctx.fill()


def make_darts():
    right = [frame(64, 64, dart, i) for i in range(8)]
    left = [f[:, ::-1].copy() for f in right]
    return strip(right + left, 16)


# ---------------------------------------------------------------- brick bits

def brick_bit(ctx, i):
    rng = random.Random(500 + i)
    n = rng.randint(4, 6)
    pts = []
    for k in range(n):
        a = 2 * math.pi * k / n + rng.uniform(-0.3, 0.3)
        r = rng.uniform(4, 7)
        pts.append((8 + r * math.cos(a), 8 + r * math.sin(a)))
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()
    rgb(ctx, INK)
    ctx.set_line_width(1.5)
    ctx.stroke_preserve()
    rgb(ctx, BRICK_A if i % 3 else BRICK_B)
    ctx.fill()
    ctx.arc(6.5, 6.5, 1.6, 0, 2 * math.pi)
    rgb(ctx, (1, 0.8, 0.6), 0.5)
    ctx.fill()


def make_brick_bits():
    return strip([frame(16, 16, brick_bit, i) for i in range(16)], 16)


# ---------------------------------------------------------------- title art

def title_art(ctx):
    # A wide banner that sits between the title text and the start prompt.
    w, h = 640, 220
    rng = random.Random(7)
    for _ in range(90):
        x, y, r = rng.uniform(0, w), rng.uniform(0, h), rng.uniform(0.6, 2.0)
        ctx.arc(x, y, r, 0, 2 * math.pi)
        rgb(ctx, (1, 0.95, 0.85), rng.uniform(0.5, 1))
        ctx.fill()
    # ringed planet on the left
    ctx.arc(120, 112, 70, 0, 2 * math.pi)
    ctx.set_source(rad(96, 90, 8, 78, [(0, (1, 0.6, 0.3)), (0.6, (0.8, 0.25, 0.15)), (1, (0.35, 0.06, 0.08))]))
    ctx.fill()
    ctx.save()
    ctx.translate(120, 112)
    ctx.rotate(-0.35)
    ctx.scale(1, 0.28)
    ctx.set_line_width(14)
    rgb(ctx, (1, 0.8, 0.45), 0.85)
    ctx.arc(0, 0, 108, math.radians(-5), math.radians(185))
    ctx.stroke()
    ctx.restore()
    # a small moon on the right
    ctx.arc(545, 60, 22, 0, 2 * math.pi)
    ctx.set_source(rad(538, 52, 3, 24, [(0, (0.85, 0.9, 1.0)), (1, (0.3, 0.4, 0.6))]))
    ctx.fill()
    # the hero in a triumphant pose, feet on the banner's bottom edge
    ctx.save()
    ctx.translate(w / 2 - 64 * 2.8, h - 128 * 2.8)
    ctx.scale(2.8, 2.8)
    draw_hero(ctx, dict(legs=((-16, -8), (18, 8)), arms=((-40, -20), (95, 120)), lean=0))
    ctx.restore()


def make_title():
    surf, ctx = canvas(640, 220)
    title_art(ctx)
    img = to_rgba(surf)
    txt = text_layer(640, 220, "in a Velmo Vorerod", FONT_BOLD, 26, (500, 178), (255, 230, 90, 255),
                     stroke=4, stroke_fill=(30, 12, 20, 255))
    return over(img, txt)


# ---------------------------------------------------------------- badges

BADGE_COLOURS = [
    (0.95, 0.75, 0.1), (0.3, 0.8, 1.0), (1.0, 0.4, 0.2), (0.5, 0.9, 0.35),
    (0.85, 0.4, 0.95), (1.0, 0.55, 0.7), (0.4, 0.55, 1.0), (0.9, 0.9, 0.9),
]


def badge(ctx, i):
    col = BADGE_COLOURS[i % 8]
    cx, cy = 32, 32
    # shield for the second row, disc for the first
    if i < 8:
        ctx.arc(cx, cy, 28, 0, 2 * math.pi)
    else:
        ctx.move_to(8, 8)
        ctx.line_to(56, 8)
        ctx.line_to(56, 30)
        ctx.curve_to(56, 46, 42, 56, 32, 60)
        ctx.curve_to(22, 56, 8, 46, 8, 30)
        ctx.close_path()
    rgb(ctx, INK)
    ctx.set_line_width(4)
    ctx.stroke_preserve()
    ctx.set_source(lin(0, 4, 0, 60, [(0, tuple(min(1, c * 1.2 + 0.1) for c in col)),
                                     (1, tuple(c * 0.55 for c in col))]))
    ctx.fill()
    rgb(ctx, (1, 1, 1), 0.9)
    ctx.set_line_width(3)
    sym = i % 8
    if sym == 0:  # star
        ctx.move_to(cx, cy - 16)
        for k in range(1, 10):
            r = 16 if k % 2 == 0 else 7
            a = -math.pi / 2 + k * math.pi / 5
            ctx.line_to(cx + r * math.cos(a), cy + r * math.sin(a))
        ctx.close_path()
        ctx.fill()
    elif sym == 1:  # helmet
        ctx.arc(cx, cy, 14, 0, 2 * math.pi)
        ctx.stroke()
        ctx.arc(cx + 3, cy, 7, 0, 2 * math.pi)
        ctx.fill()
    elif sym == 2:  # flame
        ctx.move_to(cx, cy - 17)
        ctx.curve_to(cx + 16, cy - 2, cx + 12, cy + 15, cx, cy + 15)
        ctx.curve_to(cx - 12, cy + 15, cx - 16, cy - 2, cx, cy - 17)
        ctx.fill()
    elif sym == 3:  # coin stack
        for k in range(3):
            ctx.save()
            ctx.translate(cx, cy + 9 - k * 8)
            ctx.scale(1, 0.45)
            ctx.arc(0, 0, 13, 0, 2 * math.pi)
            ctx.restore()
            ctx.fill()
            rgb(ctx, tuple(c * 0.6 for c in col))
            ctx.save()
            ctx.translate(cx, cy + 9 - k * 8)
            ctx.scale(1, 0.45)
            ctx.arc(0, 0, 13, 0, 2 * math.pi)
            ctx.restore()
            ctx.set_line_width(2)
            ctx.stroke()
            rgb(ctx, (1, 1, 1), 0.9)
    elif sym == 4:  # lightning
        for p in [(cx + 4, cy - 18), (cx - 9, cy + 2), (cx, cy + 2), (cx - 4, cy + 18),
                  (cx + 9, cy - 3), (cx, cy - 3)]:
            ctx.line_to(*p)
        ctx.close_path()
        ctx.fill()
    elif sym == 5:  # heart
        ctx.move_to(cx, cy + 15)
        ctx.curve_to(cx - 22, cy, cx - 10, cy - 20, cx, cy - 7)
        ctx.curve_to(cx + 10, cy - 20, cx + 22, cy, cx, cy + 15)
        ctx.fill()
    elif sym == 6:  # planet
        ctx.arc(cx, cy, 9, 0, 2 * math.pi)
        ctx.fill()
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(-0.4)
        ctx.scale(1, 0.35)
        ctx.arc(0, 0, 18, 0, 2 * math.pi)
        ctx.restore()
        ctx.stroke()
    else:  # boot
        ctx.move_to(cx - 8, cy - 16)
        ctx.line_to(cx + 3, cy - 16)
        ctx.line_to(cx + 3, cy + 2)
        ctx.line_to(cx + 16, cy + 6)
        ctx.line_to(cx + 16, cy + 14)
        ctx.line_to(cx - 8, cy + 14)
        ctx.close_path()
        ctx.fill()
    if i >= 8:
        # second row carries a gold rim: the harder feats
        ctx.set_line_width(2)
        rgb(ctx, (1, 0.85, 0.3))
        ctx.move_to(12, 12)
        ctx.line_to(52, 12)
        ctx.stroke()


def make_badges():
    return strip([frame(64, 64, badge, i) for i in range(16)], 16)


# ---------------------------------------------------------------- icons
# 16x16 white glyphs: the engine tints them with the drawing colour.

W1 = (1, 1, 1)
SHADE = (0.72, 0.72, 0.72)


def icon(ctx, i):
    ctx.set_line_width(1.6)
    rgb(ctx, W1)
    if i == 0:  # engine-test sprite: a four-point sparkle
        ctx.move_to(8, 0.5)
        ctx.curve_to(9, 7, 9, 7, 15.5, 8)
        ctx.curve_to(9, 9, 9, 9, 8, 15.5)
        ctx.curve_to(7, 9, 7, 9, 0.5, 8)
        ctx.curve_to(7, 7, 7, 7, 8, 0.5)
        ctx.fill()
    elif i == 3:  # key cap: hollow, the key's name is written inside it
        rrect(ctx, 1.2, 1.2, 13.6, 13.6, 3)
        rgb(ctx, W1, 0.12)
        ctx.fill_preserve()
        rgb(ctx, W1)
        ctx.set_line_width(1.4)
        ctx.stroke()
        ctx.move_to(3.5, 12.6)
        ctx.line_to(12.5, 12.6)
        ctx.set_line_width(1.0)
        rgb(ctx, SHADE)
        ctx.stroke()
    elif i == 7:  # graph point
        ctx.arc(8, 8, 5.5, 0, 2 * math.pi)
        ctx.set_line_width(1.5)
        ctx.stroke()
        ctx.arc(8, 8, 3, 0, 2 * math.pi)
        ctx.fill()
    elif i == 8:  # hat: a d-pad
        for x, y, w, h in ((5.5, 1, 5, 14), (1, 5.5, 14, 5)):
            rrect(ctx, x, y, w, h, 1.5)
            ctx.fill()
        ctx.arc(8, 8, 1.5, 0, 2 * math.pi)
        rgb(ctx, SHADE)
        ctx.fill()
    elif i == 9:  # stick axis
        ctx.arc(8, 8, 6.5, 0, 2 * math.pi)
        ctx.stroke()
        ctx.arc(8, 8, 3.5, 0, 2 * math.pi)
        ctx.fill()
        for a in range(4):
            ctx.save()
            ctx.translate(8, 8)
            ctx.rotate(a * math.pi / 2)
            ctx.move_to(-1.5, -6)
            ctx.line_to(0, -7.8)
            ctx.line_to(1.5, -6)
            ctx.restore()
            ctx.fill()
    elif i == 10:  # button: hollow, the button's name is written inside it
        ctx.arc(8, 8, 6.6, 0, 2 * math.pi)
        rgb(ctx, W1, 0.12)
        ctx.fill_preserve()
        rgb(ctx, W1)
        ctx.set_line_width(1.4)
        ctx.stroke()
    elif i in (11, 12):  # screen 4:3 / 16:9
        w, h = (12, 9) if i == 11 else (15, 8.4)
        rrect(ctx, 8 - w / 2, 7 - h / 2, w, h, 1.2)
        ctx.set_line_width(1.4)
        ctx.stroke()
        ctx.rectangle(6, 7 + h / 2 + 1, 4, 2)
        ctx.fill()
    elif i == 13:  # windowed
        ctx.rectangle(1.7, 2.7, 12.6, 10.6)
        ctx.set_line_width(1.4)
        ctx.stroke()
        ctx.rectangle(1, 2, 14, 3.5)
        ctx.fill()
    elif i == 14:  # full screen: four corners
        ctx.set_line_width(1.8)
        for sx, sy in ((1, 1), (15, 1), (1, 15), (15, 15)):
            dx = 5 if sx == 1 else -5
            dy = 5 if sy == 1 else -5
            ctx.move_to(sx + dx, sy)
            ctx.line_to(sx, sy)
            ctx.line_to(sx, sy + dy)
        ctx.stroke()
        ctx.rectangle(5, 5, 6, 6)
        ctx.fill()
    elif 18 <= i <= 20 or 24 <= i <= 29:  # option states: pips
        n = i - 17 if i <= 20 else i - 23
        if i >= 24:  # audio drivers: a speaker with the driver's number in pips
            ctx.move_to(1, 5)
            ctx.line_to(4, 5)
            ctx.line_to(8, 1.5)
            ctx.line_to(8, 14.5)
            ctx.line_to(4, 11)
            ctx.line_to(1, 11)
            ctx.close_path()
            ctx.fill()
            for k in range(n):
                ctx.arc(11 + (k % 2) * 3.2, 3 + (k // 2) * 4.4, 1.3, 0, 2 * math.pi)
                ctx.fill()
        else:
            rrect(ctx, 1, 1, 14, 14, 3)
            ctx.set_line_width(1.4)
            ctx.stroke()
            spots = {1: [(8, 8)], 2: [(5, 5), (11, 11)], 3: [(4.5, 4.5), (8, 8), (11.5, 11.5)]}[n]
            for x, y in spots:
                ctx.arc(x, y, 1.8, 0, 2 * math.pi)
                ctx.fill()
    elif i == 21:  # slider, left half of the track
        rrect(ctx, 1, 5, 24, 6, 3)
        ctx.fill()
    elif i == 22:  # slider, right half of the track
        rrect(ctx, -9, 5, 24, 6, 3)
        ctx.fill()
    elif i == 23:  # slider knob
        rrect(ctx, 4.5, 1, 7, 14, 2.5)
        ctx.fill()
        ctx.rectangle(7, 4, 2, 8)
        rgb(ctx, SHADE)
        ctx.fill()
    elif i == 63:  # mouse pointer, tip at the top-left pixel
        ctx.move_to(0.5, 0.5)
        ctx.line_to(0.5, 13)
        ctx.line_to(4, 10)
        ctx.line_to(6.5, 15)
        ctx.line_to(9, 14)
        ctx.line_to(6.5, 9.2)
        ctx.line_to(11, 9.2)
        ctx.close_path()
        ctx.set_line_width(1.2)
        rgb(ctx, (0.1, 0.1, 0.1))
        ctx.stroke_preserve()
        rgb(ctx, W1)
        ctx.fill()
    else:  # spare cells: small distinct marks so nothing shows empty
        k = i % 4
        if k == 0:
            ctx.arc(8, 8, 4, 0, 2 * math.pi)
            ctx.fill()
        elif k == 1:
            rrect(ctx, 4, 4, 8, 8, 2)
            ctx.fill()
        elif k == 2:
            ctx.move_to(8, 3)
            ctx.line_to(13, 12)
            ctx.line_to(3, 12)
            ctx.close_path()
            ctx.fill()
        else:
            ctx.move_to(8, 2.5)
            ctx.line_to(13.5, 8)
            ctx.line_to(8, 13.5)
            ctx.line_to(2.5, 8)
            ctx.close_path()
            ctx.fill()


def make_icons():
    return strip([frame(16, 16, icon, i) for i in range(64)], 64)


# ---------------------------------------------------------------- logos

def logo_engine():
    w, h = 384, 192
    surf, ctx = canvas(w, h)
    # emblem: a cog ring around a stylised Q
    cx, cy = 82, 96
    for k in range(10):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(k * 2 * math.pi / 10)
        rrect(ctx, -8, -66, 16, 18, 3)
        ctx.restore()
    rgb(ctx, (0.55, 0.8, 1.0))
    ctx.fill()
    ctx.arc(cx, cy, 54, 0, 2 * math.pi)
    ctx.set_source(lin(cx, cy - 54, cx, cy + 54, [(0, (0.7, 0.9, 1.0)), (1, (0.15, 0.35, 0.75))]))
    ctx.fill()
    ctx.arc(cx, cy, 40, 0, 2 * math.pi)
    rgb(ctx, (0.05, 0.08, 0.2))
    ctx.fill()
    ctx.arc(cx, cy, 24, 0, 2 * math.pi)
    ctx.set_line_width(11)
    rgb(ctx, (1, 1, 1))
    ctx.stroke()
    ctx.move_to(cx + 10, cy + 10)
    ctx.line_to(cx + 34, cy + 34)
    ctx.set_line_width(12)
    ctx.stroke()
    img = to_rgba(surf)
    img = over(img, text_layer(w, h, "QUARNIK", FONT_BOLD, 50, (152, 84), (235, 245, 255, 255), anchor="lm",
                               stroke=3, stroke_fill=(20, 30, 70, 255)))
    img = over(img, text_layer(w, h, "E N G I N E", FONT_TECH, 30, (156, 128), (140, 210, 255, 255), anchor="lm",
                               stroke=2, stroke_fill=(20, 30, 70, 255)))
    return img


def logo_grellow():
    w, h = 384, 192
    surf, ctx = canvas(w, h)
    # a round green-yellow critter waving from the corner
    cx, cy = 80, 104
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(1, 0.9)
    blob_path(ctx, 0, 0, 56, random.Random(9), 6, 0.05)
    ctx.restore()
    rgb(ctx, INK)
    ctx.set_line_width(6)
    ctx.stroke_preserve()
    ctx.set_source(rad(cx - 18, cy - 24, 4, 70, [(0, (0.95, 1, 0.55)), (0.6, (0.6, 0.9, 0.15)), (1, (0.25, 0.55, 0.08))]))
    ctx.fill()
    for ex in (-18, 18):
        ctx.arc(cx + ex, cy - 12, 11, 0, 2 * math.pi)
        rgb(ctx, (1, 1, 1))
        ctx.fill()
        ctx.arc(cx + ex + 3, cy - 10, 5.5, 0, 2 * math.pi)
        rgb(ctx, INK)
        ctx.fill()
    ctx.arc(cx, cy + 10, 20, math.radians(20), math.radians(160))
    ctx.set_line_width(5)
    rgb(ctx, INK)
    ctx.stroke()
    img = to_rgba(surf)
    img = over(img, text_layer(w, h, "GRELLOW", FONT_BOLD, 52, (148, 92), (220, 255, 90, 255), anchor="lm",
                               stroke=4, stroke_fill=(25, 45, 10, 255)))
    img = over(img, text_layer(w, h, "community", FONT_TECH, 26, (152, 136), (255, 240, 150, 255), anchor="lm",
                               stroke=2, stroke_fill=(25, 45, 10, 255)))
    return img


def main():
    only = set(sys.argv[1:])

    def want(name):
        return not only or name in only

    if want("player"):
        save(make_player(), os.path.join(GAME, "usezanku.png"))
    if want("tiles"):
        save(make_tiles(), os.path.join(GAME, "BG.png"))
    if want("flames"):
        save(make_flames(), os.path.join(GAME, "flame.png"))
        save(make_embers(), os.path.join(GAME, "flameb.png"))
    if want("darts"):
        save(make_darts(), os.path.join(GAME, "dart.png"))
    if want("bits"):
        save(make_brick_bits(), os.path.join(GAME, "ILoveMyBrick.png"))
    if want("title"):
        save(make_title(), os.path.join(GAME, "inavelmocostume.png"))
    if want("badges"):
        save(make_badges(), os.path.join(GAME, "badges.png"))
    if want("icons"):
        save(make_icons(), os.path.join(COMMON, "icons.png"))
    if want("logos"):
        save(logo_engine(), os.path.join(COMMON, "logo.png"))
        save(logo_grellow(), os.path.join(COMMON, "Grellow.png"))


if __name__ == "__main__":
    main()
