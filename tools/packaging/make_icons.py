#!/usr/bin/env python3
"""ZUV's application icon: the big amount knob of the product's own front
plate with its scale, in a rounded square as desktop icons are.
Writes zuv-N.png for each size of the desktop's icon theme (16 to 256 px,
the Linux package installs them all) and zuv.ico (the same pictures, the
Windows installer's). From 48 px up the icon is cut from the plate, with
the value window under the knob painted out; below that a downscale is a
grey blur, so the knob is drawn again for the size: the rim, the face and
the scale's main ticks on whole pixels. Usage: make_icons.py PLATE.jpg OUTDIR"""
import math
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
DRAWN_BELOW = 48

# Measures in the plate's pixels: the square the icon is cut from, the knob
# (its centre and the outer edge of its knurled ring), and the value window
# under it, which is no part of the icon.
CUT_CENTRE = (1020, 1240)
HALF_SIDE = 205
KNOB_CENTRE = (1023, 1270)
KNOB_RADIUS = 150
WINDOW = (914, 1402, 1142, CUT_CENTRE[1] + HALF_SIDE)

# Colours of the plate, for the drawn sizes.
PLATE = (54, 56, 61)
PLATE_TOP = (64, 66, 71)
KNURL = (24, 25, 28)
RIM = (188, 191, 197)
RIM_DARK = (112, 114, 120)
FACE = (52, 53, 57)
FACE_LIGHT = (82, 84, 89)
TICK = (196, 198, 202)


def rounded_mask(size: int) -> Image.Image:
    # Drawn at four times the size, so the rounded edge is smooth.
    big = Image.new("L", (size * 4, size * 4), 0)
    ImageDraw.Draw(big).rounded_rectangle((0, 0, big.width - 1, big.height - 1), radius=big.width // 5, fill=255)
    return big.resize((size, size), Image.LANCZOS)


def cut_from_plate(plate: Image.Image) -> Image.Image:
    """The square around the knob, the value window under it replaced by the
    plate above the knob turned upside down (the plate is brushed along its
    rows, so the rows read the same either way), with the knob's shadow."""
    x, y = CUT_CENTRE
    left, top = x - HALF_SIDE, y - HALF_SIDE
    square = plate.convert("RGB").crop((left, top, x + HALF_SIDE, y + HALF_SIDE))
    side = square.width
    flipped = square.transpose(Image.FLIP_TOP_BOTTOM)

    mask = Image.new("L", square.size, 0)
    pixels = mask.load()
    kx, ky = KNOB_CENTRE[0] - left, KNOB_CENTRE[1] - top
    wl, wt, wr, wb = (WINDOW[0] - left, WINDOW[1] - top, WINDOW[2] - left, WINDOW[3] - top)
    feather = 4
    for py in range(max(0, wt - feather), min(side, wb)):
        # Feathered into the plate around the window.
        row = min(1.0, (py - (wt - feather)) / feather)
        for px in range(max(0, wl - feather), min(side, wr + feather)):
            column = min(1.0, (px - (wl - feather)) / feather, ((wr + feather) - px) / feather)
            outside_knob = min(1.0, max(0.0, (math.hypot(px - kx, py - ky) - KNOB_RADIUS) / 2))
            pixels[px, py] = int(255 * row * column * outside_knob)
    square.paste(flipped, (0, 0), mask)

    # The knob's shadow on the plate where the window was.
    shadow = Image.new("L", square.size, 0)
    ImageDraw.Draw(shadow).ellipse((kx - KNOB_RADIUS - 4, ky - KNOB_RADIUS - 2, kx + KNOB_RADIUS + 4, ky + KNOB_RADIUS + 6),
                                   fill=150)
    shadow = Image.composite(shadow.filter(ImageFilter.GaussianBlur(4)), Image.new("L", square.size, 0), mask)
    square.paste((12, 12, 14), (0, 0), shadow)
    return square


def photo_icon(square: Image.Image, size: int) -> Image.Image:
    picture = square.resize((size, size), Image.LANCZOS)
    if size < 128:
        # What the downscale softens, given back.
        picture = picture.filter(ImageFilter.UnsharpMask(radius=1.0, percent=60, threshold=2))
    picture.putalpha(rounded_mask(size))
    return picture


# The drawn sizes, in whole pixels: the rim's outer radius (the rim is one
# pixel wide, the knurled ring one more) and the pixels of the scale's ticks.
DRAWN = {
    16: (5, []),
    22: (6, [(10, 1), (10, 2), (1, 10), (2, 10), (19, 10), (20, 10)]),
    24: (7, [(11, 1), (11, 2), (1, 11), (2, 11), (21, 11), (22, 11)]),
    32: (10, [(15, 2), (15, 3), (2, 15), (3, 15), (28, 15), (29, 15), (6, 6), (25, 6), (6, 25), (25, 25)]),
}


def drawn_icon(size: int) -> Image.Image:
    """The knob drawn for a small size: its circles eight times over, then
    averaged down, their edges on whole pixels; the ticks set pixel by pixel."""
    k = 8
    rim_radius, ticks = DRAWN[size]
    big = Image.new("RGB", (size * k, size * k), PLATE)
    draw = ImageDraw.Draw(big)
    # The plate and the rim are lit from above.
    for row in range(size * k // 3):
        draw.line((0, row, size * k, row), fill=mix(PLATE_TOP, PLATE, row / (size * k / 3)))
    c = size * k / 2

    def circle(radius: float) -> tuple:
        return (c - radius * k, c - radius * k, c + radius * k - 1, c + radius * k - 1)

    draw.ellipse(circle(rim_radius + 1), fill=KNURL)
    rim = Image.new("RGB", big.size)
    rim_draw = ImageDraw.Draw(rim)
    top, bottom = c - rim_radius * k, c + rim_radius * k
    for row in range(int(top), int(bottom) + 1):
        rim_draw.line((0, row, size * k, row), fill=mix(RIM, RIM_DARK, (row - top) / (bottom - top)))
    rim_mask = Image.new("L", big.size, 0)
    ImageDraw.Draw(rim_mask).ellipse(circle(rim_radius), fill=255)
    big.paste(rim, (0, 0), rim_mask)

    # The face, with the sheen of its brushed metal towards the top.
    face_mask = Image.new("L", big.size, 0)
    ImageDraw.Draw(face_mask).ellipse(circle(rim_radius - 1), fill=255)
    face = Image.new("RGB", big.size, FACE)
    sheen = Image.new("L", big.size, 0)
    r = (rim_radius - 1) * k
    ImageDraw.Draw(sheen).ellipse((c - r * 0.35, c - r * 0.95, c + r * 0.35, c - r * 0.05), fill=150)
    face.paste(FACE_LIGHT, (0, 0), sheen.filter(ImageFilter.GaussianBlur(r * 0.25)))
    big.paste(face, (0, 0), face_mask)

    picture = big.resize((size, size), Image.BOX)
    pixels = picture.load()
    for x, y in ticks:
        pixels[x, y] = TICK
    picture.putalpha(rounded_mask(size))
    return picture


def mix(a: tuple, b: tuple, t: float) -> tuple:
    t = min(1.0, max(0.0, t))
    return tuple(round(p + (q - p) * t) for p, q in zip(a, b))


def main() -> None:
    plate, out = Path(sys.argv[1]), Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    square = cut_from_plate(Image.open(plate))
    pictures = [drawn_icon(size) if size < DRAWN_BELOW else photo_icon(square, size) for size in SIZES]
    for size, picture in zip(SIZES, pictures):
        picture.save(out / f"zuv-{size}.png", optimize=True)
    largest = pictures[-1]
    largest.save(out / "zuv.ico", sizes=[(s, s) for s in SIZES], append_images=pictures[:-1])


if __name__ == "__main__":
    main()
