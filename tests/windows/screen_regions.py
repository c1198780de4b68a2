#!/usr/bin/env python3
"""Looks at parts of X screenshots (xwd -root), for the editor tests under Wine.

screen_regions.py changed A.xwd B.xwd X Y W H [MIN-FRACTION]
    succeeds when at least MIN-FRACTION (default 0.01) of the rectangle's
    pixels differ between the two screenshots
screen_regions.py painted BEFORE.xwd AFTER.xwd X Y W H
    succeeds when the rectangle holds a picture in AFTER (not one flat
    colour) and it differs from BEFORE over most of its pixels
"""
import struct
import sys


def load(path):
    """Width, height, bytes per row and the pixels of a ZPixmap XWD file."""
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    bytes_per_line, colours = fields[12], fields[19]
    # Xvfb's 24-bit screens keep each pixel in a 32-bit word.
    if bytes_per_line < width * 4:
        raise SystemExit(f"{path}: {bytes_per_line} bytes per line of {width} pixels, expected 4 bytes a pixel")
    pixels = data[header_size + colours * 12:]
    return width, height, bytes_per_line, pixels


def region(path, x, y, w, h):
    width, height, stride, pixels = load(path)
    if x < 0 or y < 0 or x + w > width or y + h > height:
        raise SystemExit(f"{path}: the rectangle {x},{y} {w}x{h} leaves the {width}x{height} screen")
    out = []
    for row in range(y, y + h):
        start = row * stride + x * 4
        line = pixels[start:start + w * 4]
        out.extend(line[i] | line[i + 1] << 8 | line[i + 2] << 16 for i in range(0, len(line), 4))
    return out


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "changed":
        a, b = args[0], args[1]
        x, y, w, h = (int(v) for v in args[2:6])
        minimum = float(args[6]) if len(args) > 6 else 0.01
        first, second = region(a, x, y, w, h), region(b, x, y, w, h)
        fraction = sum(p != q for p, q in zip(first, second)) / len(first)
        print(f"{fraction:.1%} of the pixels changed")
        sys.exit(0 if fraction >= minimum else 1)
    if command == "painted":
        before, after = args[0], args[1]
        x, y, w, h = (int(v) for v in args[2:6])
        old, new = region(before, x, y, w, h), region(after, x, y, w, h)
        colours = len(set(new))
        fraction = sum(p != q for p, q in zip(old, new)) / len(new)
        print(f"{colours} colours, {fraction:.1%} of the pixels changed")
        sys.exit(0 if colours > 50 and fraction > 0.5 else 1)
    raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
