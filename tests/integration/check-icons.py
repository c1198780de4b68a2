#!/usr/bin/python3
"""The application icon as a desktop finds it in an icon theme: one picture
for each usual size of the theme, each that size in pixels with the rounded
corners clear, the plate under the knob as light at the bottom edge as at the
top (the value window under the plate's knob is no part of it), and the
small ones drawn for their size, not the large one scaled down.
Usage: check-icons.py THEME-DIR NAME   (e.g. /usr/share/icons/hicolor zuv)"""
import sys
from pathlib import Path

from PIL import Image, ImageStat

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
DRAWN_BELOW = 48


def band_brightness(picture: Image.Image, top: bool) -> float:
    """Mean brightness of the middle half of the top or bottom rows (a
    twelfth of the height, at least one row)."""
    n = picture.width
    rows = max(1, n // 12)
    box = (n // 4, 0 if top else n - rows, n - n // 4, rows if top else n)
    return ImageStat.Stat(picture.convert("L").crop(box)).mean[0]


def main() -> int:
    theme, name = Path(sys.argv[1]), sys.argv[2]
    failures = []
    pictures = {}
    for size in SIZES:
        path = theme / f"{size}x{size}" / "apps" / f"{name}.png"
        if not path.is_file():
            failures.append(f"{path} is missing")
            continue
        picture = Image.open(path)
        if picture.size != (size, size):
            failures.append(f"{path} is {picture.width}x{picture.height} pixels")
            continue
        picture = picture.convert("RGBA")
        pictures[size] = picture
        alpha = picture.getchannel("A")
        if alpha.getpixel((0, 0)) > 32 or alpha.getpixel((size // 2, size // 2)) != 255:
            failures.append(f"{path}: not a rounded square (corner alpha {alpha.getpixel((0, 0))})")
        top, bottom = band_brightness(picture, True), band_brightness(picture, False)
        if bottom < 0.75 * top:
            failures.append(f"{path}: its lower edge is dark ({bottom:.0f} against {top:.0f} at the top)")
    largest = pictures.get(SIZES[-1])
    if largest is not None:
        for size, picture in pictures.items():
            if size >= DRAWN_BELOW:
                continue
            scaled = largest.resize((size, size), Image.LANCZOS)
            difference = mean_difference(picture, scaled)
            if difference < 6:
                failures.append(f"{size}x{size}: the {SIZES[-1]} px icon scaled down (differs by {difference:.1f})")
    for failure in failures:
        print(failure)
    if not failures:
        print(f"{name}: {len(SIZES)} icons, {SIZES[0]} to {SIZES[-1]} px, the small ones drawn for their size")
    return 1 if failures else 0


def mean_difference(a: Image.Image, b: Image.Image) -> float:
    """Mean difference of the colour channels where both are opaque."""
    total, count = 0, 0
    for pa, pb in zip(a.getdata(), b.getdata()):
        if pa[3] == 255 and pb[3] == 255:
            total += sum(abs(x - y) for x, y in zip(pa[:3], pb[:3])) / 3
            count += 1
    return total / max(1, count)


if __name__ == "__main__":
    sys.exit(main())
