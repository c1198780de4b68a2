#!/usr/bin/python3
"""Paints the ZUV editor's plate art.

The editor draws a photograph-like front plate and puts its controls on it at
the places plugins/zuv/ui/PlateGeometry.toml names; this script paints that
plate, with the controls' wells and sockets at the same places, and the
pictures the controls use:

    zuv2plate.jpg          front plate, 2052 x 1500, the whole closed window
    zuv2erweiterung.jpg    strip below the plate while the advanced panel is open
    zuv2schraubel.png      left screw, 80 x 80
    zuv2schrauber.png      right screw, 80 x 80
    zuv2wortstaerke.png    German caption "STAERKE" lettered for the plate
    zuv2worterweitert.png  German caption "ERWEITERT" lettered for the plate
    zuv2knopfklein.png     face of the advanced panel's small knobs
    zuv2tasteklein.png     cap of the advanced panel's small keys
    zuv2fenster.png        value window under each small knob
    zuv2ringan.png         lit ring of the glass buttons and keys
    zuv2capsule.png        face of the update panel's text buttons

    /usr/bin/python3 tools/zuv-art/render_zuv_art.py FOLDER [--preview FOLDER]
        [--geometry FILE] [--set NAME=VALUE ...] [--only PICTURE ...] [--list]

The build runs it (into build/resources/zuv/) whenever the geometry or the
painter changes, and embeds what it paints. With --preview the script also
writes previews of the editor as it will look (closed, open, German) and a
debug copy with the control centres marked; --set paints with one value of
the geometry changed. Everything is seeded, so a re-render gives the same
files. Needs numpy and PIL (Debian: python3-numpy python3-pil).
"""
import argparse
import math
import sys
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw, ImageFont

import plate_geometry

HERE = Path(__file__).resolve().parent
REPO = HERE.parent.parent


def parse_options(argv):
    p = argparse.ArgumentParser(description="Paints the ZUV editor's plate art.")
    p.add_argument("resources", nargs="?", type=Path, help="the folder to write the pictures into")
    p.add_argument("--preview", type=Path, metavar="FOLDER", help="also write previews of the editor there")
    p.add_argument("--geometry", type=Path, default=plate_geometry.FILE, help="the plate geometry to paint")
    p.add_argument("--set", action="append", default=[], metavar="NAME=VALUE",
                   help="paint with one value of the geometry changed, e.g. 'panel.rowY=600.0'")
    p.add_argument("--only", action="append", default=[], metavar="PICTURE", help="write only this picture")
    p.add_argument("--list", action="store_true", help="print the names of the pictures and stop")
    options = p.parse_args(argv)
    if options.resources is None and not options.list:
        p.error("name the folder to write the pictures into")
    return options


# The geometry is read first, so that every measure below follows --geometry
# and --set.
OPTIONS = parse_options(sys.argv[1:]) if __name__ == "__main__" else None
G = plate_geometry.load(OPTIONS.geometry, OPTIONS.set) if OPTIONS else plate_geometry.load()

# --------------------------------------------------------------------------
# Geometry (plugins/zuv/ui/PlateGeometry.toml, which the editor places its
# controls from). The editor's base window is 860 x 629 units with a 97-unit
# header; the plate picture covers it completely at 2052 x 1500 pixels.
# --------------------------------------------------------------------------
PLATE_W, PLATE_H = G["photograph"]["width"], G["photograph"]["height"]
WIN_W, WIN_H = float(G["width"]), float(G["closedHeight"])
HEADER_H = G["headerHeight"]
SX = PLATE_W / WIN_W  # plate pixels per unit, horizontally (1 / 0.41910332)
SY = PLATE_H / WIN_H  # plate pixels per unit, vertically
CORNER_R = G["cornerRadius"]  # window corner radius (units)

# The advanced strip: drawn into (0, 623, 860, 860 * 355 / 2052) window units.
EXT_W, EXT_H = G["strip"]["width"], G["strip"]["height"]
EXT_TOP = G["strip"]["top"]
EXT_S = EXT_W / WIN_W  # strip pixels per unit, both directions


def wx(x):
    """Window x (units) to plate x (pixels)."""
    return x * SX


def wy(y):
    """Window y (units) to plate y (pixels)."""
    return y * SY


def ex(x):
    """Window x (units) to strip x (pixels)."""
    return x * EXT_S


def ey(y):
    """Window y (units, panel open) to strip y (pixels)."""
    return (y - EXT_TOP) * EXT_S


def box(b):
    return b["x"], b["y"], b["width"], b["height"]


# Large knobs: centre and value chip rectangle in plate pixels. The editor
# moves each chip to the right, so the windows are centred on the moved chip.
LARGE_KNOBS = {
    name: dict(centre=(G[key]["x"], G[key]["y"]), chip=box(G[key]["chip"]))
    for name, key in (("lowCut", "lowCutKnob"), ("amount", "amountKnob"), ("highCut", "highCutKnob"))
}
CHIP_SHIFT = G["largeChipNudge"] * SX

# Knob bodies in plate pixels: top face, bright chamfer, knurled skirt. The
# pointer the editor draws ends on the chamfer.
LARGE_KNOB_RADII = {
    "lowCut": (96.0, 106.0, 114.0),
    "amount": (128.0, 140.0, 146.0),
    "highCut": (96.0, 106.0, 114.0),
}

# Glass buttons: centre in plate pixels and the size factor k of the lit ring
# picture (228 px drawn at 228 k plate px).
GLASS_BUTTONS = {
    name: dict(centre=(G[key]["x"], G[key]["y"]), k=G[key]["ringScale"])
    for name, key in (("freeze", "freezeKey"), ("advanced", "advancedKey"))
}
# Radius of the lit ring inside zuv2ringan.png, and the picture's side and
# centre.
RING_R = 68.5
RING_SIZE = int(G["glassRingSide"])
RING_CENTRE = G["glassRingReach"]

# Captions the backdrop draws over the plate (window units; centre x, baseline).
AMOUNT_CAPTION = (G["amountCaption"]["x"], G["amountCaption"]["y"])
ADVANCED_CAPTION = (G["advancedCaption"]["x"], G["advancedCaption"]["y"])
AMOUNT_CAPTION_SIZE, ADVANCED_CAPTION_SIZE = G["amountCaption"]["size"], G["advancedCaption"]["size"]
# Where the German word pictures go (plate pixels, top left) and their sizes.
_words = G["germanWords"]
WORD_AMOUNT_AT, WORD_AMOUNT_SIZE = (_words["amount"]["x"], _words["amount"]["y"]), (_words["amount"]["width"], _words["amount"]["height"])
WORD_ADVANCED_AT, WORD_ADVANCED_SIZE = (_words["advanced"]["x"], _words["advanced"]["y"]), (_words["advanced"]["width"], _words["advanced"]["height"])

# Spectrum view: in the body, so moved down by the header.
SCREEN = (G["spectrum"]["x"], G["spectrum"]["y"] + HEADER_H, G["spectrum"]["width"], G["spectrum"]["height"])

# Header (HeaderBar compact layout with topInset 5, iconSize 40, iconGap 17,
# extraGap 18, rightMargin 76, a 208 x 44 blank logo): the bypass, help and
# settings buttons are 40-unit squares centred at these x, y 53.5; their
# captions sit on baseline 35.2 at size 11, at most 54 wide.
_header = G["header"]
HEADER_KEYS_X = tuple(_header["keyXs"])
HEADER_ROW_Y = _header["rowY"]
HEADER_CAPTION_BASELINE = _header["captionY"]
# Preset row: 190 x 57 centred in the title area (229..629): previous and
# next arrows 30 wide at 334 and 494, the name box 364..494, name baseline 64.
PRESET_ARROWS_X = tuple(_header["presetArrowXs"])
PRESET_NAME_BOX = (_header["presetNameFrom"], _header["presetNameTo"])
# The logo area the header keeps free.
LOGO_X = (_header["logoFrom"], _header["logoTo"])

# Screws (Backdrop): plate positions, and where the head's centre lies in
# the 80 x 80 image.
_screws = G["screws"]
SCREW_LEFT = (_screws["left"]["x"], _screws["left"]["y"])
SCREW_RIGHT = (_screws["right"]["x"], _screws["right"]["y"])
SCREW_LEFT_OFFSET = (_screws["left"]["headX"], _screws["left"]["headY"])
SCREW_RIGHT_OFFSET = (_screws["right"]["headX"], _screws["right"]["headY"])
SCREW_HEAD_R = 27.0  # pixels

# Advanced panel, window units with the panel open.
_panel = G["panel"]
SMALL_KNOBS_X = tuple(_panel["knobXs"])
PANEL_ROW_Y = _panel["rowY"] + HEADER_H
SMALL_KNOB_FACE = _panel["knobFaceSide"]  # side of the face square (units)
SMALL_KNOB_IMG = 268
SMALL_POINTER_OUTER = _panel["knobPointerTo"]
SMALL_KNOB_WELL_R = 66.0  # strip pixels; the knob picture's skirt reaches 27.9 units (66.6 px)
WINDOW_Y = _panel["windowTop"] + HEADER_H
WINDOW_W, WINDOW_H = _panel["windowWidth"], _panel["windowHeight"]
WINDOW_IMG = (238, 76)
# M/S on the left; SC Audition and Delta share the right bay.
SMALL_KEYS_X = (_panel["modeKeyX"], _panel["auditionKeyX"], _panel["deltaKeyX"])
# The hairlines parting the keys from the knobs.
STRIP_DIVIDERS_X = tuple(_panel["dividerXs"])
KEY_SIDE, KEY_OFF = _panel["keyPicture"]["width"], (-_panel["keyPicture"]["x"], -_panel["keyPicture"]["y"])  # key cap square and its top-left offset
KEY_RING_SIDE, KEY_RING_OFF = _panel["keyRingSide"], _panel["keyRingHalfSide"]  # lit ring square
KEY_IMG = 236
PANEL_CAPTION_Y = (_panel["knobCaptionY"], _panel["keyCaptionY"])  # knob captions, key captions (baselines)

CAPSULE_SIZE = (1024, 275)

# Palette.
ORANGE = (1.0, 0x9A / 255, 0x3D / 255)
WARM = (0xFA / 255, 0xCC / 255, 0x94 / 255)
CAPTION = (0xF3 / 255, 0xF2 / 255, 0xF2 / 255)

FONT_MEDIUM = REPO / "resources" / "InterMedium.ttf"
FONT_FALLBACK = REPO / "resources" / "HankenGrotesk.ttf"
FONT_BOLD = REPO / "resources" / "Hanken-Grotesk-Bold.ttf"
# Inter's ascent + descent per em: JUCE sizes fonts by that height.
INTER_HEIGHT_PER_EM = 1.2109375

SS = 3  # supersampling of the sprites


# --------------------------------------------------------------------------
# Small numeric helpers.
# --------------------------------------------------------------------------
def smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def box_blur(a, r, axis):
    """Box blur of radius r (pixels) along one axis, edges clamped."""
    r = int(r)
    if r < 1:
        return a
    pad = [(0, 0)] * a.ndim
    pad[axis] = (r + 1, r)
    p = np.pad(a, pad, mode="edge")
    c = np.cumsum(p, axis=axis, dtype=np.float64)
    n = a.shape[axis]
    hi = np.take(c, np.arange(2 * r + 1, 2 * r + 1 + n), axis=axis)
    lo = np.take(c, np.arange(0, n), axis=axis)
    return ((hi - lo) / (2 * r + 1)).astype(np.float32)


def blur(a, sigma, axes=(0, 1)):
    """Gaussian-like blur: three box passes per axis."""
    if sigma <= 0.3:
        return a
    r = max(1, int(round(math.sqrt(12 * sigma * sigma / 3 + 1) / 2)))
    out = a.astype(np.float32)
    for ax in axes:
        for _ in range(3):
            out = box_blur(out, r, ax)
    return out


def shifted(a, dx, dy, fill=None):
    """a moved by whole pixels (dx right, dy down); edges repeat."""
    out = np.roll(a, (dy, dx), axis=(0, 1))
    if dy > 0:
        out[:dy] = a[:1] if fill is None else fill
    elif dy < 0:
        out[dy:] = a[-1:] if fill is None else fill
    if dx > 0:
        out[:, :dx] = a[:, :1] if fill is None else fill
    elif dx < 0:
        out[:, dx:] = a[:, -1:] if fill is None else fill
    return out


def grid(x0, y0, x1, y1, ss=1):
    """Sample positions (pixel centres, or ss x ss sub-samples) of a box."""
    xs = x0 + (np.arange((x1 - x0) * ss, dtype=np.float32) + 0.5) / ss
    ys = y0 + (np.arange((y1 - y0) * ss, dtype=np.float32) + 0.5) / ss
    return np.meshgrid(xs, ys)


def down(a, ss):
    """Averages ss x ss sub-samples back to pixels."""
    if ss == 1:
        return a
    h, w = a.shape[0] // ss, a.shape[1] // ss
    return a.reshape(h, ss, w, ss, *a.shape[2:]).mean(axis=(1, 3))


def sd_circle(X, Y, cx, cy, r):
    return np.hypot(X - cx, Y - cy) - r


def sd_rrect(X, Y, cx, cy, hw, hh, r):
    """Signed distance to a rounded rectangle (centre, half sizes, radius)."""
    qx = np.abs(X - cx) - (hw - r)
    qy = np.abs(Y - cy) - (hh - r)
    outside = np.hypot(np.maximum(qx, 0), np.maximum(qy, 0))
    inside = np.minimum(np.maximum(qx, qy), 0)
    return outside + inside - r


def coverage(d, ss=1):
    """Anti-aliased inside-ness of a signed distance (pixels)."""
    return np.clip(0.5 - d * ss, 0.0, 1.0) if ss > 1 else np.clip(0.5 - d, 0.0, 1.0)


def rgb(c):
    return np.array(c, dtype=np.float32)


def mix(a, b, t):
    """a toward b by t; t is per pixel, a and/or b are colour arrays."""
    t = np.asarray(t, dtype=np.float32)[..., None]
    return a * (1 - t) + b * t


def noise(shape, seed, sigma=0.0):
    rng = np.random.default_rng(seed)
    n = rng.standard_normal(shape).astype(np.float32)
    if sigma > 0:
        n = blur(n, sigma)
        n /= n.std() + 1e-6
    return n


def streaks(shape, seed, length, rows_sigma=0.0):
    """Brushing: noise smeared along x, normalised to unit deviation."""
    rng = np.random.default_rng(seed)
    h, w = shape
    n = rng.standard_normal((h, w + 4 * length)).astype(np.float32)
    n = box_blur(box_blur(n, length, 1), length // 2, 1)[:, 2 * length:2 * length + w]
    if rows_sigma > 0:
        n = blur(n, rows_sigma, axes=(0,))
    return n / (n.std() + 1e-6)


def to_image(rgb_arr, alpha=None):
    rgb8 = (np.clip(rgb_arr, 0, 1) * 255 + 0.5).astype(np.uint8)
    if alpha is None:
        return Image.fromarray(rgb8, "RGB")
    a8 = (np.clip(alpha, 0, 1) * 255 + 0.5).astype(np.uint8)
    return Image.fromarray(np.dstack([rgb8, a8]), "RGBA")


def unpremultiply(prgb, a):
    return np.where(a[..., None] > 1e-4, prgb / np.maximum(a[..., None], 1e-4), 0.0)


# --------------------------------------------------------------------------
# A canvas: colour plus a height field that is shaded as lit from above.
# --------------------------------------------------------------------------
class Surface:
    """Metal plate under construction. Recesses and bevels go into the height
    field (pixels of depth); shade() turns it into light and shadow once all of
    them are in, then printing and loose parts (knobs, screws) go on top."""

    LIGHT = np.array([0.0, -0.78, 1.0], dtype=np.float32)  # from above, toward the viewer

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.colour = np.zeros((h, w, 3), np.float32)
        self.height = np.zeros((h, w), np.float32)
        self.gloss = np.full((h, w), 0.35, np.float32)  # strength of the specular catch-lights

    def box(self, x0, y0, x1, y1):
        x0, y0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        X, Y = grid(x0, y0, x1, y1)
        return (slice(y0, y1), slice(x0, x1)), X, Y

    def recess(self, d, sl, depth, bevel, rounded=True, level=0.0):
        """Lowers the inside of a shape given by its signed distance d, down
        from the surface at height level."""
        t = np.clip(-d / bevel, 0.0, 1.0)
        prof = smoothstep(0, 1, t) if rounded else t
        h = self.height[sl]
        self.height[sl] = np.where(d < 0, np.minimum(h, level - depth * prof), h)

    def raise_(self, d, sl, height, bevel, rounded=True):
        t = np.clip(-d / bevel, 0.0, 1.0)
        prof = smoothstep(0, 1, t) if rounded else t
        self.height[sl] = np.maximum(self.height[sl], height * prof)

    def shade(self, ao_sigma=10.0, ao_strength=0.45, shadow_len=36, shadow_strength=0.55):
        h = blur(self.height, 0.7)
        gy, gx = np.gradient(h)
        n = np.stack([-gx, -gy, np.ones_like(h)], axis=-1)
        n /= np.linalg.norm(n, axis=-1, keepdims=True)
        L = self.LIGHT / np.linalg.norm(self.LIGHT)
        diffuse = np.clip(n @ L, 0, None) / L[2]
        H = L + np.array([0, 0, 1], np.float32)
        H /= np.linalg.norm(H)
        glint = np.clip(n @ H, 0, 1) ** 24 - H[2] ** 24
        glint = np.clip(glint, 0, None)
        # Ambient occlusion: lower than the neighbourhood means darker.
        ao = np.clip((blur(self.height, ao_sigma) - self.height) / 10.0, 0, 1)
        # Cast shadow: a higher point above throws its shadow down the plate.
        occl = np.zeros_like(h)
        slope = 0.55
        for t in range(2, shadow_len, 2):
            occl = np.maximum(occl, shifted(self.height, 0, t) - self.height - t * slope)
        occl = blur(np.clip(occl / 4.0, 0, 1), 2.0)
        light = diffuse * (1 - ao_strength * ao) * (1 - shadow_strength * occl)
        self.colour = self.colour * light[..., None] + (self.gloss * glint * 1.6)[..., None]

    def paste(self, prgb, a, x0, y0):
        """Composites a premultiplied sprite with its top left at (x0, y0)."""
        h, w = a.shape
        sl = (slice(y0, y0 + h), slice(x0, x0 + w))
        self.colour[sl] = prgb + self.colour[sl] * (1 - a[..., None])

    def darken(self, amount, x0, y0):
        h, w = amount.shape
        sl = (slice(y0, y0 + h), slice(x0, x0 + w))
        self.colour[sl] *= (1 - np.clip(amount, 0, 1))[..., None]


def drop_shadow(surface, alpha, x0, y0, offset, sigma, opacity, pad=None):
    """Darkens the surface under a sprite's alpha, blurred and moved."""
    pad = pad if pad is not None else int(sigma * 3 + max(abs(offset[0]), abs(offset[1])) + 2)
    h, w = alpha.shape
    a = np.pad(alpha, pad)
    a = shifted(a, int(round(offset[0])), int(round(offset[1])), fill=0.0)
    a = blur(a, sigma) * opacity
    X0, Y0 = x0 - pad, y0 - pad
    # Clip to the surface.
    cx0, cy0 = max(0, -X0), max(0, -Y0)
    cx1 = min(a.shape[1], surface.w - X0)
    cy1 = min(a.shape[0], surface.h - Y0)
    surface.darken(a[cy0:cy1, cx0:cx1], X0 + cx0, Y0 + cy0)


def sprite_box(cx, cy, r):
    """Integer box around a round sprite of radius r centred at (cx, cy)."""
    x0, y0 = int(math.floor(cx - r - 2)), int(math.floor(cy - r - 2))
    x1, y1 = int(math.ceil(cx + r + 2)), int(math.ceil(cy + r + 2))
    return x0, y0, x1, y1


# --------------------------------------------------------------------------
# Materials.
# --------------------------------------------------------------------------
GRAPHITE = rgb((0.215, 0.220, 0.232))
GRAPHITE_DARK = rgb((0.150, 0.153, 0.162))


def brushed_metal(w, h, seed, base, amount=0.035, length=180, sheen_at=0.18, fall=0.05, top_level=0.0):
    """Anodised aluminium brushed along x: fine streaks at two scales and a
    broad sheen band where the brushing catches the light from above.
    top_level .. top_level - fall is the light falling off down the plate."""
    s1 = streaks((h, w), seed, length)
    s2 = streaks((h, w), seed + 1, length // 6)
    grain = noise((h, w), seed + 2, 0.6)
    lum = amount * (0.55 * s1 + 0.35 * s2) + 0.010 * grain
    y = np.linspace(0, 1, h, dtype=np.float32)[:, None]
    x = np.linspace(0, 1, w, dtype=np.float32)[None, :]
    sheen = 0.05 * np.exp(-((y - sheen_at) / 0.35) ** 2) * (0.85 + 0.15 * np.cos((x - 0.45) * 3.0))
    col = base[None, None, :] * (1 + lum + sheen + top_level - fall * y)[..., None]
    return col.astype(np.float32)


def blasted_metal(w, h, seed, base, amount=0.03):
    """Bead-blasted finish: an even, fine, isotropic grain."""
    g = noise((h, w), seed, 0.8) * 0.6 + noise((h, w), seed + 1, 3.0) * 0.4
    y = np.linspace(0, 1, h, dtype=np.float32)[:, None]
    col = base[None, None, :] * (1 + amount * g - 0.04 * y)[..., None]
    return col.astype(np.float32)


# --------------------------------------------------------------------------
# Round parts: knobs, glass buttons, screws. Each renders premultiplied
# colour and alpha on a supersampled grid of absolute coordinates.
# --------------------------------------------------------------------------
def polar_of(X, Y, cx, cy):
    dx, dy = X - cx, Y - cy
    r = np.hypot(dx, dy)
    theta = np.arctan2(dx, -dy)  # 0 at twelve o'clock, clockwise
    return r, theta, dx, dy


def radial_grain(r, seed, step):
    """Concentric lathe marks: a random profile along the radius."""
    rng = np.random.default_rng(seed)
    n = int(r.max() / step) + 4
    prof = rng.standard_normal(n).astype(np.float32)
    prof = np.convolve(prof, np.array([0.25, 0.5, 0.25], np.float32), mode="same")
    prof /= prof.std() + 1e-6
    idx = np.clip((r / step).astype(np.int32), 0, n - 1)
    return prof[idx]


def metal_knob(X, Y, cx, cy, r_face, r_chamfer, r_skirt, seed, ss, ridges=None, ps=1.0):
    """A machined, black-anodised knob seen from above: spun top face, a
    diamond-cut bright chamfer, a knurled skirt. Returns premultiplied RGB and
    alpha on the sample grid."""
    r, th, dx, dy = polar_of(X, Y, cx, cy)
    up = -dy / np.maximum(r, 1e-3)  # +1 toward the light
    base = 0.205
    # Spun face: concentric grain and the bow-tie sheen of circular brushing.
    t = r / r_face
    grain = radial_grain(r, seed, 0.55 * ps) * 0.018 + radial_grain(r, seed + 5, 3.0 * ps) * 0.007
    aniso = np.cos(th) ** 2
    sheen = 0.20 * aniso ** 6 * (0.72 + 0.28 * np.cos(th)) * smoothstep(0.02, 0.4, t)
    sheen += 0.05 * np.sin(th) ** 2 * aniso ** 2
    face = base + grain + sheen + 0.035 * up * t - 0.02 * t * t
    # Very slight dish toward the centre, with a soft glow.
    face += 0.03 * np.exp(-(t / 0.35) ** 2)
    # Chamfer: conical, tilted outward; bare aluminium shows.
    c = np.clip((r - r_face) / (r_chamfer - r_face), 0, 1)
    facing = up * 0.5 + 0.5
    cham = 0.22 + 0.55 * facing ** 2.2 + 0.10 * np.abs(np.sin(th)) ** 4
    cham += radial_grain(r, seed + 9, 0.4 * ps) * 0.02
    cham += 0.07 * (1 - c) * facing
    # Skirt: fine knurl, a vertical side lit from above.
    n_ridges = ridges or int(2 * math.pi * r_skirt / (7.5 * ps))
    k = np.cos(th * n_ridges)
    facet = np.sign(k) * np.abs(k) ** 0.6
    s = np.clip((r - r_chamfer) / (r_skirt - r_chamfer), 0, 1)
    skirt = 0.12 + 0.10 * facing + facet * (0.04 + 0.05 * facing) - 0.05 * s
    lum = np.where(r < r_face, face, np.where(r < r_chamfer, cham, skirt))
    # Crisp transitions: a thin dark line where face meets chamfer, and a
    # catch-light at the chamfer's outer lip.
    lum -= 0.10 * np.exp(-((r - r_face) / (0.9 * ps)) ** 2)
    lum += 0.10 * facing * np.exp(-((r - r_chamfer + 0.8 * ps) / (0.8 * ps)) ** 2)
    lum -= 0.06 * np.exp(-((r - r_chamfer - 0.4 * ps) / (0.8 * ps)) ** 2)
    # Edge of the skirt falls off into shadow.
    lum *= 1 - 0.35 * smoothstep(r_skirt - 3.0 * ps, r_skirt, r)
    tint = rgb((0.985, 1.0, 1.035))
    col = np.clip(lum, 0, 1)[..., None] * tint
    a = coverage(r - r_skirt, ss)
    return col * a[..., None], a


def glass_key(X, Y, cx, cy, R, seed, ss, collar=True, ps=1.0):
    """A round glass push button scaled by its ring radius R: a smoked glass
    dome, a frosted channel where the light ring shows, a glass rim and a
    satin metal collar. Returns premultiplied RGB and alpha."""
    r, th, dx, dy = polar_of(X, Y, cx, cy)
    u = r / R
    up = -dy / np.maximum(r, 1e-3)
    yy = dy / R
    xx = dx / R
    col = np.zeros(X.shape + (3,), np.float32)

    # Dome (u < 0.89): black glass, a soft window reflection near the top and
    # a faint glow of light coming through from below.
    dome_c = rgb((0.030, 0.031, 0.035)) * (1 + 0.0 * u)[..., None]
    refl = np.exp(-((yy + 0.42) / 0.20) ** 2 - (xx / 0.52) ** 4) * smoothstep(0.88, 0.55, u)
    refl *= 0.75 + 0.25 * np.cos(xx * 2.2)
    low = np.exp(-((yy - 0.62) / 0.16) ** 2 - (xx / 0.55) ** 2) * 0.05
    # A crisp reflection of the light source, high on the dome.
    spot = smoothstep(1.0, 0.55, np.hypot(xx / 0.30, (yy + 0.58) / 0.13)) * smoothstep(0.86, 0.70, u)
    # Light caught along the lower inner edge of the glass.
    crescent = np.exp(-((u - 0.80) / 0.05) ** 2) * np.clip(-up, 0, 1) ** 2
    dome = (dome_c + refl[..., None] * rgb((0.26, 0.27, 0.29)) + low[..., None] * rgb((1.0, 0.75, 0.55))
            + spot[..., None] * rgb((0.30, 0.31, 0.33)) + (0.06 * crescent)[..., None] * rgb((0.9, 0.85, 0.8)))
    # The dome's curvature: darker toward its edge.
    dome *= (1 - 0.35 * smoothstep(0.55, 0.89, u))[..., None]

    # Channel (0.89 < u < 1.11): frosted, faintly amber, unlit.
    ch = rgb((0.075, 0.058, 0.048)) * (1 + 0.25 * up * 0.5)[..., None]
    ch = ch + (noise(X.shape, seed, 0.6 * ss * ps) * 0.006)[..., None]
    # Rim (1.11 < u < 1.17): the glass edge, a bright line at its top.
    rim_t = np.clip((u - 1.11) / 0.06, 0, 1)
    rim = rgb((0.05, 0.05, 0.055)) + (0.20 * np.clip(up, 0, 1) ** 2 * np.sin(rim_t * math.pi))[..., None]

    col = np.where((u < 0.89)[..., None], dome, np.where((u < 1.11)[..., None], ch, rim))
    # Thin dark borders around the channel and a highlight on its lower edge.
    for edge in (0.89, 1.11):
        col = col * (1 - 0.55 * np.exp(-((u - edge) * R / (0.9 * ps)) ** 2))[..., None]
    col = col + (0.07 * np.clip(up, 0, 1) * np.exp(-((u - 0.90) * R / (1.2 * ps)) ** 2))[..., None]

    a_cap = coverage((u - 1.17) * R, ss)
    out = col * a_cap[..., None]
    alpha = a_cap
    if collar:
        # Satin collar ring from 1.21 R to 1.40 R, chamfered on both sides.
        c = (u - 1.21) / 0.19
        facing = up * 0.5 + 0.5
        ring_lum = 0.20 + 0.05 * radial_grain(r, seed + 3, 0.5 * ps)
        inner_bevel = np.exp(-((c - 0.08) / 0.10) ** 2)
        outer_bevel = np.exp(-((c - 0.90) / 0.10) ** 2)
        ring_lum += inner_bevel * (0.30 * (1 - facing) - 0.10 * facing)  # inner wall faces the light at the bottom
        ring_lum += outer_bevel * (0.32 * facing ** 2 - 0.08)
        ring_lum += 0.06 * facing
        ring_lum += 0.10 * np.cos(th) ** 2 * np.abs(np.cos(th)) ** 6 * (0.5 + 0.5 * np.cos(th))
        ring = np.clip(ring_lum, 0, 1)[..., None] * rgb((0.985, 1.0, 1.03))
        a_ring = coverage((u - 1.40) * R, ss) * (1 - coverage((u - 1.21) * R, ss))
        # The gap between cap and collar is a dark slot.
        a_gap = coverage((u - 1.21) * R, ss) * (1 - a_cap)
        gap = rgb((0.02, 0.02, 0.022))
        out = out + ring * a_ring[..., None] + gap * a_gap[..., None]
        alpha = alpha + a_ring + a_gap
    return out, np.clip(alpha, 0, 1)


def slotted_screw(X, Y, cx, cy, r_head, angle_deg, seed, ss):
    """A slotted pan-head screw in stainless steel: a low dome lit from above,
    fine lathe rings, the slot cut across it at the given angle."""
    r, th, dx, dy = polar_of(X, Y, cx, cy)
    u = np.clip(r / r_head, 0, 0.999)
    # Dome height H * sqrt(1 - u^4): flat in the middle, rounding off at the rim.
    H = 0.45 * r_head
    q = np.sqrt(1 - u ** 4)
    dh = -H * 2 * u ** 3 / (r_head * np.maximum(q, 0.05))
    rr = np.maximum(r, 1e-3)
    n = np.stack([-dh * dx / rr, -dh * dy / rr, np.ones_like(r)], axis=-1)
    n /= np.linalg.norm(n, axis=-1, keepdims=True)
    L = np.array([0.0, -0.78, 1.0], np.float32)
    L /= np.linalg.norm(L)
    Hv = L + np.array([0, 0, 1], np.float32)
    Hv /= np.linalg.norm(Hv)
    diffuse = np.clip(n @ L, 0, 1)
    glint = np.clip(n @ Hv, 0, 1) ** 30
    albedo = 0.36 + radial_grain(r, seed, 0.45) * 0.012 + noise(X.shape, seed + 1, 0.8 * ss) * 0.006
    lum = albedo * (0.30 + 0.80 * diffuse) + 0.28 * glint
    # Slot.
    a = math.radians(angle_deg)
    ca, sa = math.cos(a), math.sin(a)
    along = dx * ca + dy * sa
    across = -dx * sa + dy * ca
    half_w = 0.12 * r_head
    inside = coverage(np.abs(across) - half_w, ss) * coverage(np.abs(along) - 1.05 * r_head, ss)
    # The slot wall whose top faces the light shows as a lit band on the far side.
    wall_up = np.clip(across * ca / half_w, -1, 1)  # +1 at the wall that faces up
    slot_lum = 0.045 + 0.10 * np.clip(wall_up, 0, 1) ** 4 * abs(ca)
    lum = lum * (1 - inside) + slot_lum * inside
    edge = np.exp(-((np.abs(across) - half_w - 0.6) / 0.8) ** 2) * (1 - inside)
    lum += 0.10 * edge * np.clip(-np.sign(across) * ca, 0, 1) * (u < 0.97)
    lum -= 0.06 * edge * np.clip(np.sign(across) * ca, 0, 1) * (u < 0.97)
    col = np.clip(lum, 0, 1)[..., None] * rgb((0.985, 1.0, 1.025))
    alpha = coverage(r - r_head, ss)
    return col * alpha[..., None], alpha


def render_round(fn, cx, cy, reach, ss=SS, **kw):
    """Renders a round part into its own box; returns (prgb, alpha, x0, y0)."""
    x0, y0, x1, y1 = sprite_box(cx, cy, reach)
    X, Y = grid(x0, y0, x1, y1, ss)
    prgb, a = fn(X, Y, cx, cy, ss=ss, **kw)
    return down(prgb, ss), down(a, ss), x0, y0


# --------------------------------------------------------------------------
# Lettering.
# --------------------------------------------------------------------------
def font_path():
    return FONT_MEDIUM if FONT_MEDIUM.exists() else FONT_FALLBACK


def text_mask(w, h, text, size_px, x, baseline, path=None, anchor="ms", tracking=0.0, ss=8):
    """Anti-aliased coverage of a text line. size_px is the em size."""
    font = ImageFont.truetype(str(path or font_path()), int(round(size_px * ss)))
    img = Image.new("L", (w * ss, h * ss), 0)
    d = ImageDraw.Draw(img)
    if tracking == 0.0:
        d.text((x * ss, baseline * ss), text, font=font, fill=255, anchor=anchor)
    else:
        widths = [font.getlength(ch) for ch in text]
        total = sum(widths) + tracking * size_px * ss * (len(text) - 1)
        start = x * ss - (total / 2 if anchor[0] == "m" else 0)
        for ch, cw in zip(text, widths):
            d.text((start, baseline * ss), ch, font=font, fill=255, anchor="l" + anchor[1])
            start += cw + tracking * size_px * ss
    m = np.asarray(img, dtype=np.float32) / 255.0
    return down(m, ss)


def caption_em(size_units, px_per_unit):
    """Em size in pixels of a JUCE font of the given height (units)."""
    return size_units / INTER_HEIGHT_PER_EM * px_per_unit


def print_ink(surface, mask, x0, y0, colour, opacity=1.0):
    """Screen-printed ink: opaque colour with a hint of the metal through it."""
    h, w = mask.shape
    sl = (slice(y0, y0 + h), slice(x0, x0 + w))
    a = (mask * opacity)[..., None]
    surface.colour[sl] = surface.colour[sl] * (1 - a) + rgb(colour) * a


def stroke_mask(w, h, draw_fn, ss=4):
    """Coverage of shapes drawn with PIL at ss times the size."""
    img = Image.new("L", (w * ss, h * ss), 0)
    draw_fn(ImageDraw.Draw(img), ss)
    return down(np.asarray(img, dtype=np.float32) / 255.0, ss)


# --------------------------------------------------------------------------
# Rectangular parts: value windows and the header's keys.
# --------------------------------------------------------------------------
def glass_window(w, h, radius, lip, ss=SS, seed=0, pad=0):
    """A recessed window of dark glass, w x h pixels (its outer edge): a
    machined lip running down into it (dark at the top, catching the light at
    the bottom), a black seam, then smoked glass with a faint sheen. Returns
    premultiplied RGB and alpha of size (h + 2 pad) x (w + 2 pad)."""
    X, Y = grid(-pad, -pad, w + pad, h + pad, ss)
    d = sd_rrect(X, Y, w / 2, h / 2, w / 2, h / 2, radius)
    gy, gx = np.gradient(d)
    gn = np.hypot(gx, gy) + 1e-6
    facing = gy / gn  # +1 on the bottom wall (faces up, into the light)
    depth_t = np.clip(-d / lip, 0, 1)  # 0 at the outer edge, 1 where the glass starts
    wall = 0.16 + 0.26 * np.clip(facing, 0, 1) ** 1.5 - 0.08 * np.clip(-facing, 0, 1)
    wall += 0.05 * (1 - depth_t)
    wall *= 1.0 - 0.35 * depth_t * np.clip(-facing, 0, 1)
    # Glass: nearly black, darker under the top lip (inner shadow).
    gd = -d - lip
    v = (Y + pad * 0) / h
    glass = 0.028 + 0.012 * (1 - v)
    glass = glass * (1 - 0.55 * np.exp(-np.clip(gd, 0, None) / (0.20 * h)) * np.clip(1.0 - v * 2.2, 0, 1))
    # A sheen over the left part, like a reflection in the glass.
    xl = X / w
    sheen = np.where(xl < 0.40 - 0.12 * v, 0.014 * (1 - 0.7 * v), 0.0)
    glass = glass + blur(sheen.astype(np.float32), ss * 1.5)
    glass = glass + noise(X.shape, seed, 0.7 * ss) * 0.0025
    lum = np.where(gd < 0, wall, glass)
    # The seam where lip meets glass.
    lum = lum * (1 - 0.7 * np.exp(-(gd / 0.8) ** 2))
    col = np.clip(lum, 0, 1)[..., None] * rgb((0.98, 1.0, 1.04))
    a = coverage(d, ss)
    return down(col * a[..., None], ss), down(a, ss)


def header_key(X, Y, cx, cy, hw, hh, radius, ss, seed=0):
    """A rectangular key cap: a satin anodised top with a slight dish, rounded
    bevelled edges lit from above."""
    d = sd_rrect(X, Y, cx, cy, hw, hh, radius)
    gy, gx = np.gradient(d)
    gn = np.hypot(gx, gy) + 1e-6
    up = -gy / gn  # +1 on the top edge
    bevel = 7.0
    e = np.clip(-d / bevel, 0, 1)
    v = (Y - (cy - hh)) / (2 * hh)
    top = 0.215 + 0.025 * (1 - v) + noise(X.shape, seed, 0.7 * ss) * 0.006
    # Dish: the middle of the cap is a touch darker toward the top (concave).
    top -= 0.025 * np.exp(-((X - cx) / (0.8 * hw)) ** 2 - ((Y - cy + 0.35 * hh) / (0.5 * hh)) ** 2)
    edge_l = 0.20 + 0.23 * np.clip(up, 0, 1) ** 1.3 - 0.11 * np.clip(-up, 0, 1)
    lum = np.where(e < 1, edge_l * (1 - e) + top * e, top)
    lum += 0.10 * np.clip(up, 0, 1) * np.exp(-((d + 1.2) / 0.9) ** 2)
    col = np.clip(lum, 0, 1)[..., None] * rgb((0.985, 1.0, 1.035))
    a = coverage(d, ss)
    return col * a[..., None], a


def small_button(X, Y, cx, cy, r, ss, seed=0):
    """A small round push button: a convex satin cap in a thin bright ring."""
    rr, th, dx, dy = polar_of(X, Y, cx, cy)
    u = rr / r
    up = -dy / np.maximum(rr, 1e-3)
    lum = 0.21 + 0.06 * (-dy / r) * 0.5 + 0.12 * smoothstep(0.6, 1.0, u) * up
    lum += radial_grain(rr, seed, 0.5) * 0.01
    lum += 0.10 * np.exp(-((u - 0.93) / 0.05) ** 2) * np.clip(up, 0, 1)
    lum -= 0.08 * np.exp(-((u - 0.93) / 0.05) ** 2) * np.clip(-up, 0, 1)
    col = np.clip(lum, 0, 1)[..., None] * rgb((0.985, 1.0, 1.035))
    a = coverage(rr - r, ss)
    return col * a[..., None], a


# --------------------------------------------------------------------------
# Printed marks: knob scales and pictograms, drawn with PIL at 4x.
# --------------------------------------------------------------------------
def scale_marks(surface, cx, cy, radius, count=11, colour=(0.72, 0.72, 0.73), opacity=0.85, length=1.0):
    """A printed scale around a knob: dashes from seven-thirty to four-thirty,
    the two ends and the middle a little longer."""
    reach = radius + 14
    x0, y0 = int(cx - reach), int(cy - reach)
    w = h = int(2 * reach) + 2

    def draw(d, ss):
        for i in range(count):
            a = math.radians(-135 + 270 * i / (count - 1))
            major = i in (0, count // 2, count - 1)
            r0, r1 = radius, radius + (11 if major else 7) * length
            sx, sy = math.sin(a), -math.cos(a)
            p0 = ((cx - x0 + sx * r0) * ss, (cy - y0 + sy * r0) * ss)
            p1 = ((cx - x0 + sx * r1) * ss, (cy - y0 + sy * r1) * ss)
            d.line([p0, p1], fill=255, width=int(round((3.2 if major else 2.6) * ss)))

    m = stroke_mask(w, h, draw)
    print_ink(surface, m, x0, y0, colour, opacity)


def pictogram(surface, kind, cx, cy, size, colour=CAPTION, opacity=0.9):
    """Language-free marks for the controls that carry no caption."""
    x0, y0 = int(cx - size), int(cy - size)
    w = h = int(2 * size) + 2
    lw = max(2.4, size * 0.12)

    def P(x, y, ss):  # pictogram coordinates (-1..1) to mask pixels
        return ((cx - x0 + x * size * 0.5) * ss, (cy - y0 + y * size * 0.5) * ss)

    def draw(d, ss):
        if kind in ("highpass", "lowpass"):
            pts = []
            for i in range(41):
                t = i / 40.0
                x = -1.6 + 3.2 * t
                if kind == "highpass":
                    y = -0.45 + 1.3 * (1 - smoothstep(-1.6, 0.2, x)) ** 1.6 if x < 0.2 else -0.45
                    y = float(np.clip(y, -0.45, 0.85))
                else:
                    y = -0.45 + 1.3 * (smoothstep(-0.2, 1.6, x)) ** 1.6 if x > -0.2 else -0.45
                    y = float(np.clip(y, -0.45, 0.85))
                pts.append(P(x, y, ss))
            d.line(pts, fill=255, width=int(round(lw * ss)), joint="curve")
            # A short base line under the curve.
            d.line([P(-1.6, 0.85, ss), P(1.6, 0.85, ss)], fill=110, width=int(round(lw * 0.6 * ss)))
        elif kind == "snowflake":
            for i in range(6):
                a = math.radians(i * 60)
                sx, sy = math.sin(a), -math.cos(a)
                d.line([P(0, 0, ss), P(sx * 1.7, sy * 1.7, ss)], fill=255, width=int(round(lw * ss)))
                for side in (-1, 1):
                    b = a + side * math.radians(45)
                    bx, by = sx * 1.0, sy * 1.0
                    d.line([P(bx, by, ss), P(bx + math.sin(b) * 0.55, by - math.cos(b) * 0.55, ss)],
                           fill=255, width=int(round(lw * 0.85 * ss)))
        elif kind == "power":
            bb = [P(-1.25, -1.25, ss), P(1.25, 1.25, ss)]
            d.arc(bb, start=-60, end=240, fill=255, width=int(round(lw * ss)))
            d.line([P(0, -1.6, ss), P(0, -0.15, ss)], fill=255, width=int(round(lw * ss)))
        elif kind == "help":
            f = ImageFont.truetype(str(font_path()), int(size * 1.9 * ss))
            d.text(P(0, 0.05, ss), "?", font=f, fill=255, anchor="mm")
        elif kind == "menu":
            for yy in (-0.9, 0.0, 0.9):
                d.line([P(-1.3, yy, ss), P(1.3, yy, ss)], fill=255, width=int(round(lw * ss)))
        elif kind in ("left", "right"):
            s = -1 if kind == "left" else 1
            d.polygon([P(0.75 * s, 0, ss), P(-0.55 * s, -0.85, ss), P(-0.55 * s, 0.85, ss)], fill=255)

    m = stroke_mask(w, h, draw)
    print_ink(surface, m, x0, y0, colour, opacity)


# --------------------------------------------------------------------------
# The front plate.
# --------------------------------------------------------------------------
HEADER_PX = wy(HEADER_H)  # 231.3


def knob_well_radius(name):
    return LARGE_KNOB_RADII[name][2] + (8.0 if name == "amount" else 6.0)


def chip_window_rect(name):
    x, y, w, h = LARGE_KNOBS[name]["chip"]
    return x + CHIP_SHIFT, float(y), float(w), float(h)


def plate_surface():
    s = Surface(PLATE_W, PLATE_H)
    hp = int(round(HEADER_PX))
    s.colour[:] = brushed_metal(PLATE_W, PLATE_H, 101, GRAPHITE)
    s.colour[:hp] = blasted_metal(PLATE_W, hp, 102, GRAPHITE_DARK)
    s.gloss[:hp] = 0.25
    return s


def plate_relief(s):
    """Everything milled into the plate: edges, grooves, pockets and wells."""
    # The plate's outer edge: a small round-over along the top and the sides,
    # following the window's rounded top corners (the bottom is cut straight
    # when the advanced strip opens, so it gets none).
    cr = CORNER_R * SX
    sl, X, Y = s.box(0, 0, PLATE_W, PLATE_H)
    d = sd_rrect(X, Y, PLATE_W / 2, PLATE_H / 2 + cr, PLATE_W / 2, PLATE_H / 2 + cr, cr)
    s.height[sl] = np.minimum(s.height[sl], -4.0 * (1 - smoothstep(0, 1, np.clip(-d / 4.0, 0, 1))))

    # The header's lower edge: a machined groove.
    hp = HEADER_PX
    sl, X, Y = s.box(0, hp - 6, PLATE_W, hp + 6)
    g = np.abs(Y - hp) - 1.6
    s.recess(g, sl, 3.0, 2.0)

    # Spectrum screen: a stepped pocket around the glass.
    x, y, w, h = SCREEN
    cx, cy, hw, hh = wx(x + w / 2), wy(y + h / 2), wx(w) / 2, wy(h) / 2
    sl, X, Y = s.box(cx - hw - 40, cy - hh - 40, cx + hw + 40, cy + hh + 40)
    frame = sd_rrect(X, Y, cx, cy, hw + 30, hh + 30, 32)
    s.raise_(frame, sl, 5.0, 3.0)
    s.gloss[sl] = np.maximum(s.gloss[sl], 0.9 * coverage(frame - 0.5) * coverage(-frame - 5))
    pocket = sd_rrect(X, Y, cx, cy, hw + 13, hh + 13, 18)
    s.recess(pocket, sl, 13.0, 9.0, level=5.0)
    s.gloss[sl] = np.maximum(s.gloss[sl], 0.7 * coverage(pocket - 0.5) * coverage(-pocket - 10))

    # Preset name window and the key bank in the header.
    n0, n1 = PRESET_NAME_BOX
    sl, X, Y = s.box(wx(n0) - 20, wy(22), wx(n1) + 20, wy(86))
    s.recess(sd_rrect(X, Y, wx((n0 + n1) / 2), wy(HEADER_ROW_Y), wx(n1 - n0) / 2 + 4, wy(24.5), 14), sl, 4.0, 3.5)
    for ax in PRESET_ARROWS_X:
        sl, X, Y = s.box(wx(ax) - 40, wy(HEADER_ROW_Y) - 40, wx(ax) + 40, wy(HEADER_ROW_Y) + 40)
        s.recess(sd_circle(X, Y, wx(ax), wy(HEADER_ROW_Y), wx(10) + 5), sl, 5.0, 3.0)
    k0, k1 = HEADER_KEYS_X[0] - 32, HEADER_KEYS_X[-1] + 32
    sl, X, Y = s.box(wx(k0) - 10, wy(12), wx(k1) + 10, wy(88))
    s.recess(sd_rrect(X, Y, wx((k0 + k1) / 2), wy(50), wx(k1 - k0) / 2, wy(34), 22), sl, 6.0, 5.0)

    # Wells for the large knobs and the glass buttons.
    for name, k in LARGE_KNOBS.items():
        cx, cy = k["centre"]
        r = knob_well_radius(name)
        sl, X, Y = s.box(cx - r - 10, cy - r - 10, cx + r + 10, cy + r + 10)
        s.recess(sd_circle(X, Y, cx, cy, r), sl, 7.0, 6.0)
    for name, b in GLASS_BUTTONS.items():
        cx, cy = b["centre"]
        r = 1.47 * RING_R * b["k"]
        sl, X, Y = s.box(cx - r - 10, cy - r - 10, cx + r + 10, cy + r + 10)
        s.recess(sd_circle(X, Y, cx, cy, r), sl, 6.0, 5.0)

    # Seats of the four screws.
    for (cx, cy) in plate_screw_positions():
        sl, X, Y = s.box(cx - 40, cy - 40, cx + 40, cy + 40)
        s.recess(sd_circle(X, Y, cx, cy, SCREW_HEAD_R + 3.5), sl, 3.0, 2.5)


def plate_screw_positions():
    """The two lower screws where the editor places its screw pictures, and
    two more mirrored into the top corners."""
    (lx, ly), (rx, ry) = SCREW_LEFT, SCREW_RIGHT
    return [(lx, ly), (rx, ry), (lx, PLATE_H - ly), (rx, PLATE_H - ry)]


SCREW_ANGLES = (32.0, -18.0, 104.0, 61.0)  # left, right, top left, top right (degrees)
SCREW_ANGLES_SEED = (11, 12, 13, 14)


def plate_screen_glass(s):
    x, y, w, h = SCREEN
    cx, cy, hw, hh = wx(x + w / 2), wy(y + h / 2), wx(w) / 2, wy(h) / 2
    sl, X, Y = s.box(cx - hw - 10, cy - hh - 10, cx + hw + 10, cy + hh + 10)
    d = sd_rrect(X, Y, cx, cy, hw + 4, hh + 4, 12)
    a = coverage(d)
    v = (Y - (cy - hh)) / (2 * hh)
    glass = (0.020 + 0.010 * (1 - v))[..., None] * rgb((0.95, 1.0, 1.08))
    s.colour[sl] = mix(s.colour[sl], glass, a)


def plate_printing(s):
    """Ink on the plate: knob scales, pictograms and the product name."""
    for name, k in LARGE_KNOBS.items():
        cx, cy = k["centre"]
        scale_marks(s, cx, cy, knob_well_radius(name) + 12)
    # Cut pictograms above the cut knobs, on the line of the amount caption.
    cap_mid = wy(AMOUNT_CAPTION[1]) - 10
    pictogram(s, "highpass", LARGE_KNOBS["lowCut"]["centre"][0], cap_mid, 30)
    pictogram(s, "lowpass", LARGE_KNOBS["highCut"]["centre"][0], cap_mid, 30)
    # Freeze has no caption: a snowflake where advanced has its caption.
    fx = GLASS_BUTTONS["freeze"]["centre"][0]
    pictogram(s, "snowflake", fx, wy(ADVANCED_CAPTION[1]) - 10, 19)
    product_name(s)


def product_name(s):
    """'ZUV' set large in the logo area, with a small descriptor beside it."""
    cy = wy(HEADER_ROW_Y)
    cap_h = 64.0
    path = FONT_BOLD if FONT_BOLD.exists() else font_path()
    font = ImageFont.truetype(str(path), 100)
    cap = font.getbbox("H")[3] - font.getbbox("H")[1]
    em = 100 * cap_h / cap
    x0 = int(wx(LOGO_X[0] + 14))
    w, h = 520, 200
    top = int(cy - 100)
    m = text_mask(w, h, "ZUV", em, 0, cy - top + cap_h / 2, path=path, anchor="ls", tracking=0.09)
    # Engraved and filled: a dark line under each letter's top edge.
    sh = shifted(m, 0, 2, fill=0.0)
    s.darken(np.clip(sh - m, 0, 1) * 0.5, x0, top)
    print_ink(s, m, x0, top, CAPTION, 0.96)
    # The descriptor: two lines of small spaced capitals after a hairline.
    zw = int(np.nonzero(m.max(axis=0) > 0.5)[0].max()) + x0
    line_x = zw + 30
    sl, X, Y = s.box(line_x - 2, cy - 30, line_x + 2, cy + 30)
    s.colour[sl] = mix(s.colour[sl], rgb(ORANGE), coverage(np.abs(X - line_x) - 1.1) * 0.95)
    small = 19.5
    for i, word in enumerate(("SPECTRAL", "DUCKER")):
        base = cy - 6 + i * 32 - top
        mm = text_mask(w, h, word, small, 0, base, anchor="ls", tracking=0.22)
        print_ink(s, mm, line_x + 22, top, (0.62, 0.62, 0.64), 0.95)


def plate_parts(s):
    """The loose parts: windows, knobs, glass buttons, keys and screws."""
    # Value windows under the large knobs (the editor prints the values).
    for i, name in enumerate(LARGE_KNOBS):
        x, y, w, h = chip_window_rect(name)
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        prgb, a = glass_window(int(round(w)), int(round(h)), 10.0, 4.0, seed=70 + i)
        # Sub-pixel placement: shift by resampling the sprite.
        prgb, a = subpixel(prgb, a, x - x0, y - y0)
        s.paste(prgb, a, x0 - 1, y0 - 1)
    # Preset name window.
    n0, n1 = PRESET_NAME_BOX
    wx0, wy0 = wx(n0) + 1, wy(HEADER_ROW_Y - 21.5)
    ww, wh = wx(n1) - wx(n0) - 2, wy(43)
    prgb, a = glass_window(int(round(ww)), int(round(wh)), 11.0, 3.5, seed=7)
    s.paste(prgb, a, int(round(wx0)), int(round(wy0)))

    # Large knobs.
    for i, (name, k) in enumerate(LARGE_KNOBS.items()):
        cx, cy = k["centre"]
        rf, rc, rs = LARGE_KNOB_RADII[name]
        prgb, a, x0, y0 = render_round(metal_knob, cx, cy, rs, r_face=rf, r_chamfer=rc, r_skirt=rs, seed=20 + i)
        drop_shadow(s, a, x0, y0, offset=(0, 9), sigma=9, opacity=0.75)
        drop_shadow(s, a, x0, y0, offset=(0, 2), sigma=2.5, opacity=0.5)
        s.paste(prgb, a, x0, y0)

    # Glass buttons.
    for i, (name, b) in enumerate(GLASS_BUTTONS.items()):
        cx, cy = b["centre"]
        R = RING_R * b["k"]
        prgb, a, x0, y0 = render_round(glass_key, cx, cy, 1.42 * R, R=R, seed=40 + i)
        drop_shadow(s, a, x0, y0, offset=(0, 5), sigma=5, opacity=0.6)
        s.paste(prgb, a, x0, y0)

    # Preset arrows.
    for kind, ax in zip(("left", "right"), PRESET_ARROWS_X):
        cx, cy = wx(ax), wy(HEADER_ROW_Y)
        prgb, a, x0, y0 = render_round(small_button, cx, cy, wx(10), r=wx(10), seed=50)
        drop_shadow(s, a, x0, y0, offset=(0, 3), sigma=3, opacity=0.6)
        s.paste(prgb, a, x0, y0)
        pictogram(s, kind, cx, cy, 15, colour=WARM, opacity=0.85)

    # Header keys: caption on the upper part (printed by the editor), a mark
    # below where the key is pressed.
    for kind, kx in zip(("power", "help", "menu"), HEADER_KEYS_X):
        cx, cy = wx(kx), wy(50)
        hw, hh = wx(26), wy(29)
        x0, y0, x1, y1 = int(cx - hw - 3), int(cy - hh - 3), int(cx + hw + 4), int(cy + hh + 4)
        X, Y = grid(x0, y0, x1, y1, SS)
        prgb, a = header_key(X, Y, cx, cy, hw, hh, 12.0, SS, seed=60)
        prgb, a = down(prgb, SS), down(a, SS)
        drop_shadow(s, a, x0, y0, offset=(0, 4), sigma=4, opacity=0.65)
        s.paste(prgb, a, x0, y0)
        size = {"power": 20, "help": 15, "menu": 18}[kind]
        pictogram(s, kind, cx, wy(HEADER_ROW_Y + 2), size, colour=(0.74, 0.74, 0.75), opacity=0.9)

    # Screws.
    for (cx, cy), ang, seed in zip(plate_screw_positions(), SCREW_ANGLES, SCREW_ANGLES_SEED):
        prgb, a, x0, y0 = render_round(slotted_screw, cx, cy, SCREW_HEAD_R, r_head=SCREW_HEAD_R, angle_deg=ang, seed=seed)
        drop_shadow(s, a, x0, y0, offset=(0, 3), sigma=2.5, opacity=0.6)
        s.paste(prgb, a, x0, y0)


def subpixel(prgb, a, fx, fy):
    """Moves a sprite right and down by fractions of a pixel (bilinear). The
    result has one more pixel on every side: paste it one pixel up and left."""
    out = []
    for arr in (prgb, a[..., None]):
        p = np.pad(arr, ((1, 1), (1, 1), (0, 0)))
        p = p * (1 - fx) + shifted(p, 1, 0, fill=0.0) * fx
        p = p * (1 - fy) + shifted(p, 0, 1, fill=0.0) * fy
        out.append(p)
    return out[0], out[1][..., 0]


def light_falloff(colour, top=0.0, strength=0.10):
    """The photograph's light: strongest above the middle, falling off toward
    the sides and the lower corners."""
    h, w, _ = colour.shape
    x = (np.arange(w, dtype=np.float32) + 0.5) / w - 0.5
    y = (np.arange(h, dtype=np.float32) + 0.5) / h
    yy = (top + y * h / PLATE_H)[:, None] - 0.35
    v = 1 - strength * (1.6 * x[None, :] ** 2 + 0.9 * yy ** 2)
    return colour * v[..., None]


def render_plate():
    s = plate_surface()
    plate_relief(s)
    s.shade()
    plate_screen_glass(s)
    plate_printing(s)
    plate_parts(s)
    return light_falloff(s.colour)



# --------------------------------------------------------------------------
# The advanced strip.
# --------------------------------------------------------------------------
def strip_key_ring_radius():
    """Lit ring radius of the small keys in strip pixels."""
    return RING_R * KEY_RING_SIDE / RING_SIZE * EXT_S


def render_extension():
    s = Surface(EXT_W, EXT_H)
    # Continues the plate's finish at the tone the plate has at its bottom.
    s.colour[:] = brushed_metal(EXT_W, EXT_H, 201, GRAPHITE, sheen_at=-1.0, fall=0.02, top_level=-0.045)
    bottom = ey(WIN_H + (771 - 629))  # the open window's lower edge, 352.9
    cr = CORNER_R * EXT_S
    sl, X, Y = s.box(0, 0, EXT_W, EXT_H)
    d = sd_rrect(X, Y, EXT_W / 2, (bottom - 100) / 2, EXT_W / 2, (bottom + 100) / 2, cr)
    s.height[sl] = np.minimum(s.height[sl], -4.0 * (1 - smoothstep(0, 1, np.clip(-d / 4.0, 0, 1))))

    cy = ey(PANEL_ROW_Y)
    for x in SMALL_KNOBS_X:
        cx = ex(x)
        sl, X, Y = s.box(cx - 90, cy - 90, cx + 90, cy + 90)
        s.recess(sd_circle(X, Y, cx, cy, SMALL_KNOB_WELL_R), sl, 6.0, 5.0)
    for x in SMALL_KEYS_X:
        cx = ex(x)
        r = 1.47 * strip_key_ring_radius()
        sl, X, Y = s.box(cx - r - 10, cy - r - 10, cx + r + 10, cy + r + 10)
        s.recess(sd_circle(X, Y, cx, cy, r), sl, 5.0, 4.0)
    # Shallow seats where the value windows go (the windows are pictures of
    # their own, drawn over these).
    for x in SMALL_KNOBS_X:
        wx0, wy0 = ex(x - WINDOW_W / 2), ey(WINDOW_Y)
        w, h = WINDOW_W * EXT_S, WINDOW_H * EXT_S
        sl, X, Y = s.box(wx0 - 8, wy0 - 8, wx0 + w + 8, wy0 + h + 8)
        s.recess(sd_rrect(X, Y, wx0 + w / 2, wy0 + h / 2, w / 2 + 2, h / 2 + 2, 12), sl, 3.0, 2.0)
    s.shade()

    # The plate above throws a shadow onto the strip's top edge.
    y = np.arange(EXT_H, dtype=np.float32)[:, None]
    seam = 0.55 * np.exp(-y / 9.0) + 0.35 * np.exp(-((y - 0.5) / 1.2) ** 2)
    s.colour *= (1 - np.clip(seam, 0, 0.9))[..., None]
    s.colour[3:5] += 0.02  # the strip's own top edge catching a little light

    for x in SMALL_KNOBS_X:
        scale_marks(s, ex(x), cy, SMALL_KNOB_WELL_R + 6, colour=(0.72, 0.72, 0.73), opacity=0.75, length=0.7)
    # Hairlines parting the keys from the knobs.
    for x in STRIP_DIVIDERS_X:
        sl, X, Y = s.box(ex(x) - 3, 40, ex(x) + 3, 300)
        m = coverage(np.abs(X - ex(x)) - 0.9) * smoothstep(40, 70, Y) * smoothstep(300, 270, Y)
        s.colour[sl] = mix(s.colour[sl], rgb((0.45, 0.45, 0.47)), m * 0.8)
    return light_falloff(s.colour, top=EXT_TOP / WIN_H)


# --------------------------------------------------------------------------
# Stand-alone pictures.
# --------------------------------------------------------------------------
def soft_shadow(alpha, offset, sigma, opacity, fade_r=None):
    """Shadow alpha for a sprite, faded out before the picture's edge."""
    a = shifted(alpha, int(round(offset[0])), int(round(offset[1])), fill=0.0)
    a = blur(a, sigma) * opacity
    if fade_r is not None:
        h, w = alpha.shape
        X, Y = grid(0, 0, w, h)
        r = np.hypot(X - w / 2, Y - h / 2)
        a *= smoothstep(fade_r[1], fade_r[0], r)
    return a


def under(prgb, a, shadow_a):
    """Puts a black shadow under a premultiplied sprite."""
    return prgb, a + shadow_a * (1 - a)


def rgba_image(prgb, a):
    return to_image(unpremultiply(prgb, a), a)


def small_knob_picture():
    n = SMALL_KNOB_IMG
    ppu = n / SMALL_KNOB_FACE
    ps = ppu / SX
    po = SMALL_POINTER_OUTER * ppu
    rf, rc, rs = po * 0.9375, po * 1.035, po * 1.113
    X, Y = grid(0, 0, n, n, SS)
    prgb, a = metal_knob(X, Y, n / 2, n / 2, rf, rc, rs, seed=31, ss=SS, ps=ps)
    prgb, a = down(prgb, SS), down(a, SS)
    sh = soft_shadow(a, (0, 6 * ps), 5 * ps, 0.7, fade_r=(rs + 8, n / 2 - 1))
    return rgba_image(*under(prgb, a, sh))


def small_key_picture():
    n = KEY_IMG
    ppu = n / KEY_SIDE
    cx, cy = KEY_OFF[0] * ppu, KEY_OFF[1] * ppu  # where the key's centre falls in the picture
    R = RING_R * KEY_RING_SIDE / RING_SIZE * ppu
    X, Y = grid(0, 0, n, n, SS)
    prgb, a = glass_key(X, Y, cx, cy, R, seed=41, ss=SS, ps=ppu / EXT_S)
    prgb, a = down(prgb, SS), down(a, SS)
    sh = soft_shadow(a, (0, 4), 4, 0.6, fade_r=(1.45 * R, n / 2 - 1))
    return rgba_image(*under(prgb, a, sh))


def ring_picture():
    """The lit ring: a warm core with an orange halo, clear inside and out."""
    n = RING_SIZE
    c = RING_R  # ring radius; its centre is pixel (114, 114)
    X, Y = grid(0, 0, n, n, SS)
    r, th, dx, dy = polar_of(X, Y, RING_CENTRE, RING_CENTRE)
    t = (r - c) / c
    core_w = 0.070
    core = smoothstep(core_w, core_w * 0.55, np.abs(t))
    halo_in = np.exp(-(t / 0.10) ** 2)
    halo_out = np.exp(-(t / 0.24) ** 2)
    up = -dy / np.maximum(r, 1e-3)
    # Light is a little stronger at the top, where the diffuser faces the eye.
    bias = 0.92 + 0.08 * up
    a_core = core * 0.96 * bias
    a_halo = np.clip(0.50 * halo_in + 0.22 * halo_out, 0, 1) * bias
    hot = rgb((1.0, 0.93, 0.78))  # the core's hottest line
    core_c = rgb((0.973, 0.714, 0.384))  # 0xfff8b662
    halo_c = rgb((1.0, 0.55, 0.157))  # 0xffff8c28
    line = np.exp(-(t / 0.022) ** 2)
    ccol = core_c[None, None, :] * (1 - line[..., None]) + hot[None, None, :] * line[..., None]
    # Composite halo under the core (premultiplied).
    prgb = halo_c * a_halo[..., None]
    a = a_halo
    prgb = ccol * a_core[..., None] + prgb * (1 - a_core[..., None])
    a = a_core + a * (1 - a_core)
    # Clear inside and outside.
    keep = smoothstep(0.42, 0.52, r / c) * smoothstep(1.62, 1.50, r / c)
    prgb, a = prgb * keep[..., None], a * keep
    return rgba_image(down(prgb, SS), down(a, SS))


def window_picture():
    w, h = WINDOW_IMG
    ps = w / WINDOW_W / EXT_S
    prgb, a = glass_window(w, h, 10.0 * ps, 4.0 * ps, seed=81)
    return rgba_image(prgb, a)


def screw_picture(offset, angle, seed):
    n = 80
    X, Y = grid(0, 0, n, n, SS)
    prgb, a = slotted_screw(X, Y, offset[0], offset[1], SCREW_HEAD_R, angle, seed, SS)
    prgb, a = down(prgb, SS), down(a, SS)
    # The seat: a thin dark ring of shadow round the head.
    X1, Y1 = grid(0, 0, n, n)
    r = np.hypot(X1 - offset[0], Y1 - offset[1])
    seat = 0.55 * np.exp(-((r - SCREW_HEAD_R - 1.0) / 2.2) ** 2)
    sh = soft_shadow(a, (0, 3), 2.5, 0.6, fade_r=(SCREW_HEAD_R + 6, 39.5))
    sh = np.clip(sh + seat * smoothstep(39.5, SCREW_HEAD_R + 4, r), 0, 1)
    return rgba_image(*under(prgb, a, sh))


def word_picture(text, size, at, caption, caption_size):
    """A German caption lettered like the editor's captions: Inter Medium at
    the caption size, centred on the caption's x, on its baseline, in the
    caption colour with a hairline of shadow under it."""
    w, h = size
    cx = wx(caption[0]) - at[0]
    base = wy(caption[1]) - at[1]
    em = caption_em(caption_size, SY)
    m = text_mask(w, h, text, em, cx, base, anchor="ms")
    sh = blur(shifted(m, 0, 1, fill=0.0), 0.6) * 0.45
    prgb = rgb(CAPTION) * m[..., None]
    a = m + sh * (1 - m)
    return rgba_image(prgb, a)


def capsule_picture():
    """Face of the update panel's text buttons: a key of smoked glass over
    satin metal, with the glass panels' light inner edge and a soft sheen on
    its left part; it is stretched over the button, so the detail is broad."""
    w, h = CAPSULE_SIZE
    ss = 2
    X, Y = grid(0, 0, w, h, ss)
    r = 0.16 * h
    d = sd_rrect(X, Y, w / 2, h / 2, w / 2, h / 2, r)
    v = Y / h
    lum = 0.145 - 0.075 * v
    col = np.stack([lum * 0.985, lum, lum * 1.04], axis=-1)
    # Sheen over the left part, its edge slanting like the glass panels'.
    edge_x = 0.44 * w - 0.16 * h * v
    sheen = smoothstep(edge_x + 6, edge_x - 6, X) * (0.045 - 0.030 * v)
    col = col + sheen[..., None]
    # A warm glow rising from the lower edge.
    col = col + (0.05 * np.exp(-((1 - v) / 0.16) ** 2))[..., None] * rgb(ORANGE)
    # Outline: a black outer line, then a light inner line, brighter at the top.
    lw = h * 0.045
    outer = np.exp(-((d + lw * 0.5) / (lw * 0.5)) ** 2)
    inner = np.exp(-((d + lw * 1.6) / (lw * 0.45)) ** 2)
    col = col * (1 - 0.9 * outer)[..., None]
    col = col + (inner * (0.26 - 0.16 * v))[..., None]
    a = coverage(d, ss)
    col = np.clip(col, 0, 1)
    return rgba_image(down(col * a[..., None], ss), down(a, ss))


# --------------------------------------------------------------------------
# Output.
# --------------------------------------------------------------------------
def save_jpeg(col, path):
    to_image(col).save(path, quality=90, optimize=True, progressive=False, subsampling="4:2:0")


def saved(make):
    """The writer of a picture that make() returns as an image."""
    return lambda path: make().save(path)


# Every picture, by file name (the editor loads "zuv2plate_jpg" and so on).
PICTURES = {
    "zuv2capsule.png": saved(capsule_picture),
    "zuv2erweiterung.jpg": lambda path: save_jpeg(render_extension(), path),
    "zuv2fenster.png": saved(window_picture),
    "zuv2knopfklein.png": saved(small_knob_picture),
    "zuv2plate.jpg": lambda path: save_jpeg(render_plate(), path),
    "zuv2ringan.png": saved(ring_picture),
    "zuv2schraubel.png": saved(lambda: screw_picture(SCREW_LEFT_OFFSET, SCREW_ANGLES[0], SCREW_ANGLES_SEED[0])),
    "zuv2schrauber.png": saved(lambda: screw_picture(SCREW_RIGHT_OFFSET, SCREW_ANGLES[1], SCREW_ANGLES_SEED[1])),
    "zuv2tasteklein.png": saved(small_key_picture),
    "zuv2worterweitert.png": saved(lambda: word_picture("ERWEITERT", WORD_ADVANCED_SIZE, WORD_ADVANCED_AT,
                                                        ADVANCED_CAPTION, ADVANCED_CAPTION_SIZE)),
    "zuv2wortstaerke.png": saved(lambda: word_picture("STÄRKE", WORD_AMOUNT_SIZE, WORD_AMOUNT_AT,
                                                      AMOUNT_CAPTION, AMOUNT_CAPTION_SIZE)),
}


def render_all(resources, only=()):
    unknown = set(only) - set(PICTURES)
    if unknown:
        raise SystemExit(f"no such picture: {', '.join(sorted(unknown))}")
    resources.mkdir(parents=True, exist_ok=True)
    for name, write in PICTURES.items():
        if not only or name in only:
            write(resources / name)


def main(options):
    if options.list:
        print("\n".join(PICTURES))
        return
    render_all(options.resources, options.only)
    if options.preview is not None:
        sys.dont_write_bytecode = True
        sys.modules.setdefault("render_zuv_art", sys.modules[__name__])  # the previews see this geometry too
        import zuv_art_preview
        zuv_art_preview.write_previews(options.resources, options.preview)


if __name__ == "__main__":
    main(OPTIONS)
