#!/usr/bin/python3
"""Renders the editor kit's images into resources/: the knob faces (spun and
knurled metal caps lit from above), the crescent mark and the footer
wordmark. Run it after changing the art; the PNGs are committed.

    python3 tools/kit-art/render_kit_art.py [resources-folder]

Needs numpy and PIL (Debian: python3-numpy python3-pil).
"""
import math
import sys
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

HERE = Path(__file__).resolve().parent
RESOURCES = Path(sys.argv[1]) if len(sys.argv) > 1 else HERE.parent.parent / "resources"
SUPER = 3  # supersampling for clean edges


def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def polar(size):
    n = size * SUPER
    c = (n - 1) / 2.0
    y, x = np.mgrid[0:n, 0:n].astype(np.float64)
    dx, dy = (x - c) / c, (y - c) / c
    r = np.sqrt(dx * dx + dy * dy)
    theta = np.arctan2(dx, -dy)  # 0 at twelve o'clock, clockwise
    return r, theta, dx, dy


def fine_noise(shape, seed, blur_x=0, blur_y=0):
    rng = np.random.default_rng(seed)
    noise = rng.standard_normal(shape)
    if blur_x or blur_y:
        img = Image.fromarray(((noise * 0.2 + 0.5).clip(0, 1) * 255).astype(np.uint8))
        blurred = img.filter(ImageFilter.GaussianBlur(max(blur_x, blur_y)))
        return (np.asarray(blurred).astype(np.float64) / 255.0 - 0.5) * 5.0
    return noise


def radial_brush(r, seed, rings=900):
    """Concentric spun-metal grain: a random profile along the radius."""
    rng = np.random.default_rng(seed)
    profile = rng.standard_normal(rings)
    profile = np.convolve(profile, np.ones(3) / 3, mode="same")
    idx = np.clip((r * (rings - 1)).astype(int), 0, rings - 1)
    return profile[idx]


def knob_face(size, base, top_light, skirt, knurl, seed, tint=(1.0, 1.0, 1.0), top_ratio=0.78, dish=0.0):
    """One metal cap seen from above, as RGBA.

    base: mid grey of the metal (0-1); top_light: strength of the light from
    above; skirt: 'knurl' or 'chamfer'; knurl: number of ridges.
    """
    r, theta, dx, dy = polar(size)
    inside = r <= 1.0
    edge_alpha = 1.0 - smoothstep(0.985, 1.0, r)
    light = -dy  # +1 at the top, -1 at the bottom

    lum = np.full(r.shape, base)

    # Top face: spun metal with the anisotropic highlight of circular brushing:
    # bright wedges where the grooves run across the light (top and bottom).
    face = r < top_ratio
    spun = radial_brush(r / top_ratio, seed) * 0.035
    aniso = np.cos(theta) ** 2
    toward = 0.75 + 0.25 * np.cos(theta)  # the wedge facing the light is brighter
    sheen = 0.24 * top_light * aniso ** 5 * toward * smoothstep(0.05, 0.35, r / top_ratio)
    dome = 0.06 * light * (r / top_ratio) + (dish * (r / top_ratio) ** 2)
    face_lum = base + spun + sheen + dome + 0.05 * top_light * (1 - r / top_ratio)
    lum = np.where(face, face_lum, lum)

    # The step between face and skirt: a bright lip on top, a dark one below.
    lip = np.exp(-((r - top_ratio) / 0.012) ** 2)
    lum = lum + lip * (0.32 * top_light * np.clip(light, 0, 1) - 0.18 * np.clip(-light, 0, 1))

    # Skirt.
    sk = (r >= top_ratio) & inside
    t = (r - top_ratio) / (1.0 - top_ratio)
    if skirt == "knurl":
        ridge = np.cos(theta * knurl)
        facet = np.sign(ridge) * np.abs(ridge) ** 0.5
        # Each ridge face tilts toward or away from the light depending on
        # where it sits on the circle.
        tilt = facet * np.cos(theta) * 0.16 + facet * np.sin(theta) * 0.10
        skirt_lum = base * 0.82 + 0.18 * light * top_light + tilt + 0.04 * (1 - t)
        skirt_lum = skirt_lum - 0.10 * smoothstep(0.6, 1.0, t)
    else:
        normal_up = light * (0.55 + 0.45 * t)
        brushed = fine_noise(r.shape, seed + 7) * 0.012
        skirt_lum = base * 0.9 + 0.30 * normal_up * top_light + brushed - 0.05 * t
    lum = np.where(sk, skirt_lum, lum)

    # Outer rim: a thin catch-light along the top edge, darker at the bottom.
    rim = np.exp(-((r - 0.975) / 0.014) ** 2)
    lum = lum + rim * (0.20 * np.clip(light, 0, 1) - 0.12 * np.clip(-light, 0, 1))

    # Bead-blasted micro texture everywhere.
    lum = lum + fine_noise(r.shape, seed + 11) * 0.010
    lum = np.clip(lum, 0, 1)

    rgb = np.stack([lum * tint[0], lum * tint[1], lum * tint[2]], axis=-1)
    alpha = np.where(inside, edge_alpha, 0.0)
    rgba = np.concatenate([np.clip(rgb, 0, 1), alpha[..., None]], axis=-1)
    img = Image.fromarray((rgba * 255).round().astype(np.uint8), "RGBA")
    return img.resize((size, size), Image.LANCZOS)


def crescent_mark(height, colour_top, colour_bottom, seed):
    """The crescent: a bevelled metal moon, lit from above."""
    n = height * SUPER
    w = n
    y, x = np.mgrid[0:n, 0:w].astype(np.float64)
    cx, cy, R = w * 0.5, n * 0.5, n * 0.47
    # Outer disc minus an offset disc (the same proportions the vector mark uses).
    d1 = np.sqrt((x - cx) ** 2 + (y - cy) ** 2) - R
    ox, oy, R2 = cx + R * 0.33, cy - R * 0.10, R * 0.80
    d2 = R2 - np.sqrt((x - ox) ** 2 + (y - oy) ** 2)
    dist = np.maximum(d1, d2)  # negative inside the crescent
    aa = SUPER * 0.8
    alpha = np.clip(0.5 - dist / aa, 0, 1)
    # Bevel: brightness from the distance field's slope toward the light.
    gy, gx = np.gradient(-dist)
    depth = np.clip(-dist / (n * 0.05), 0, 1)
    bevel = (1 - depth) * np.clip(-gy, -1, 1) * 0.35
    vert = y / n
    base = np.array(colour_top)[None, None, :] * (1 - vert[..., None]) + np.array(colour_bottom)[None, None, :] * vert[..., None]
    grain = fine_noise((n, w), seed) * 0.02
    lum = np.clip(base + (bevel + grain)[..., None], 0, 1)
    rgba = np.concatenate([lum, alpha[..., None]], axis=-1)
    img = Image.fromarray((rgba * 255).round().astype(np.uint8), "RGBA")
    return img.resize((height, height), Image.LANCZOS)


def with_shadow(img, offset=(0, 1), blur=1.2, opacity=0.6, pad=4):
    w, h = img.size
    out = Image.new("RGBA", (w + 2 * pad, h + 2 * pad), (0, 0, 0, 0))
    shadow = Image.new("RGBA", out.size, (0, 0, 0, 0))
    a = img.split()[3].point(lambda v: int(v * opacity))
    shadow.paste((0, 0, 0, 255), (pad + offset[0], pad + offset[1]), a)
    shadow = shadow.filter(ImageFilter.GaussianBlur(blur))
    out.alpha_composite(shadow)
    out.alpha_composite(img, (pad, pad))
    return out


def wordmark(height, word, font_path, colour_top, colour_bottom, seed, moon_colours):
    """Crescent plus the maker's name, set in the kit's bold face."""
    s = SUPER * 2
    H = height * s
    font = ImageFont.truetype(str(font_path), int(H * 0.78))
    bbox = font.getbbox(word)
    text_w = bbox[2] - bbox[0]
    moon = crescent_mark(height * 2, moon_colours[0], moon_colours[1], seed).resize((int(H * 0.86), int(H * 0.86)), Image.LANCZOS)
    gap = int(H * 0.28)
    W = moon.width + gap + text_w + int(H * 0.1)
    mask = Image.new("L", (W, H), 0)
    ImageDraw.Draw(mask).text((moon.width + gap - bbox[0], int(H * 0.5) - (bbox[1] + bbox[3]) // 2), word, font=font, fill=255)
    m = np.asarray(mask).astype(np.float64) / 255.0
    vert = np.linspace(0, 1, H)[:, None, None]
    col = np.array(colour_top)[None, None, :] * (1 - vert) + np.array(colour_bottom)[None, None, :] * vert
    # Engraved-metal feel: a brighter upper edge on each letter.
    up = np.roll(m, s, axis=0)
    edge = np.clip(m - up, 0, 1)[..., None] * 0.25
    lum = np.clip(col + edge + fine_noise((H, W), seed)[..., None] * 0.015, 0, 1)
    rgba = np.concatenate([np.broadcast_to(lum, (H, W, 3)), m[..., None]], axis=-1)
    text = Image.fromarray((rgba * 255).round().astype(np.uint8), "RGBA")
    text.alpha_composite(moon, (0, (H - moon.height) // 2))
    return text.resize((max(1, round(W / s * 2)), height * 2), Image.LANCZOS)


def main():
    RESOURCES.mkdir(parents=True, exist_ok=True)
    size = 320
    # Style 5, the default: dark anodised caps, smooth and knurled.
    knob_face(size, 0.24, 1.0, "chamfer", 0, 5, tint=(1.0, 1.01, 1.04)).save(RESOURCES / "zuv2knobglatt.png")
    knob_face(size, 0.24, 1.0, "knurl", 72, 6, tint=(1.0, 1.01, 1.04)).save(RESOURCES / "zuv2knobriffel.png")
    # Style 2: bright brushed aluminium; style 3: black knurled; style 4: satin steel.
    knob_face(size, 0.56, 1.0, "chamfer", 0, 7, tint=(1.0, 1.0, 1.02), top_ratio=0.82).save(RESOURCES / "knob22face.png")
    knob_face(size, 0.13, 0.8, "knurl", 48, 8, top_ratio=0.70).save(RESOURCES / "knob20face.png")
    knob_face(size, 0.40, 1.0, "knurl", 90, 9, tint=(1.02, 1.0, 0.97), top_ratio=0.80, dish=-0.04).save(RESOURCES / "zuvknob.png")

    silver = ((0.93, 0.94, 0.95), (0.62, 0.64, 0.67))
    dark = ((0.22, 0.23, 0.25), (0.08, 0.08, 0.09))
    with_shadow(crescent_mark(96, *silver, seed=21), offset=(0, 2), blur=2.0).save(RESOURCES / "logomoon.png")
    crescent_mark(96, *dark, seed=22).save(RESOURCES / "logoblack.png")

    bold = RESOURCES / "Hanken-Grotesk-Bold.ttf"
    amber = ((1.0, 0.74, 0.45), (0.93, 0.52, 0.20))
    with_shadow(wordmark(36, "zorvane", bold, silver[0], silver[1], 31, amber), offset=(0, 1), blur=1.5, pad=3).save(
        RESOURCES / "logozorvanefooter.png")
    wordmark(36, "zorvane", bold, dark[0], dark[1], 32, dark).save(RESOURCES / "logozorvaneblack.png")


if __name__ == "__main__":
    main()
