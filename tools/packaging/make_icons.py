#!/usr/bin/env python3
"""ZUV's application icon, cut from the product's own front plate: the big
amount knob with its scale, in a rounded square as desktop icons are.
Writes zuv.png (256 px, the Linux desktop entry's) and zuv.ico (16 to 256 px,
the Windows installer's). Usage: make_icons.py PLATE.jpg OUTDIR"""
import sys
from pathlib import Path

from PIL import Image, ImageDraw

# The amount knob's centre and the square around its scale, in the plate's pixels.
KNOB_CENTRE = (1020, 1240)
HALF_SIDE = 205
SIZE = 256


def icon(plate: Image.Image) -> Image.Image:
    x, y = KNOB_CENTRE
    square = plate.convert("RGB").crop((x - HALF_SIDE, y - HALF_SIDE, x + HALF_SIDE, y + HALF_SIDE))
    # Drawn at four times the size, so the rounded edge is smooth.
    big = square.resize((SIZE * 4, SIZE * 4), Image.LANCZOS)
    mask = Image.new("L", big.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle((0, 0, big.width - 1, big.height - 1), radius=big.width // 5, fill=255)
    big.putalpha(mask)
    return big.resize((SIZE, SIZE), Image.LANCZOS)


def main() -> None:
    plate, out = Path(sys.argv[1]), Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    picture = icon(Image.open(plate))
    picture.save(out / "zuv.png", optimize=True)
    picture.save(out / "zuv.ico", sizes=[(16, 16), (24, 24), (32, 32), (48, 48), (64, 64), (128, 128), (256, 256)])


if __name__ == "__main__":
    main()
