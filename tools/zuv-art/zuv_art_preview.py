"""Previews of the ZUV plate art as the editor composes it.

Used by render_zuv_art.py --preview FOLDER; nothing here is embedded. The
editor's drawing is imitated closely enough to judge the art: the plate and
strip at window size, screws and value windows placed with the backdrop's
formulas, the captions, preset name and values in their fonts and colours,
knob pointers, lit rings. The debug pictures add crosshairs at every control
centre and outlines of the value chips, windows and word pictures.
"""
import math
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw, ImageFont

import render_zuv_art as art

INTER_REGULAR = art.REPO / "resources" / "InterRegular.ttf"
ASCENT, DESCENT = 0.96875, 0.2421875  # Inter, per em
OUTSIDE = (0x0B, 0x0C, 0x0E)
FALLBACK = (0x3A, 0x3B, 0x3E)
VALUE_TEXT = (0xFD, 0xE7, 0xC3)
GLOW = (0xE6, 0x46, 0x1E)
WARM = (0xFA, 0xCC, 0x94)
CAPTION = (0xF3, 0xF2, 0xF2)
F = 0.41910332  # 860 / 2052


class Canvas:
    def __init__(self, c, height_units):
        self.c = c
        self.w, self.h = round(860 * c), round(height_units * c)
        self.img = Image.new("RGB", (self.w, self.h), FALLBACK)

    def put(self, picture, x, y, w, h, opacity=1.0):
        """Draws a picture stretched into (x, y, w, h) window units."""
        c = self.c
        tw, th = max(1, round(w * c)), max(1, round(h * c))
        pic = picture.convert("RGBA").resize((tw, th), Image.LANCZOS)
        if opacity < 1:
            a = pic.getchannel("A").point(lambda v: int(v * opacity))
            pic.putalpha(a)
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        layer.paste(pic, (round(x * c), round(y * c)))
        self.img = Image.alpha_composite(self.img.convert("RGBA"), layer).convert("RGB")

    def text(self, s, x, baseline, size, colour, font=None, medium=True, centre=True, max_width=None, glow=None):
        """JUCE-style text: size is ascent + descent in units."""
        c = self.c
        path = font or (art.font_path() if medium else INTER_REGULAR)
        em = size / art.INTER_HEIGHT_PER_EM
        f = ImageFont.truetype(str(path), max(1, round(em * c)))
        width = f.getlength(s) / c
        if max_width and width > max_width:
            em *= max_width / width
            f = ImageFont.truetype(str(path), max(1, round(em * c)))
            width = f.getlength(s) / c
        x0 = x - width / 2 if centre else x
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        d = ImageDraw.Draw(layer)
        if glow:
            gl = Image.new("L", self.img.size, 0)
            ImageDraw.Draw(gl).text((x0 * c, baseline * c), s, font=f, fill=255, anchor="ls")
            from PIL import ImageFilter
            gl = gl.filter(ImageFilter.GaussianBlur(glow[1] * c / 2))
            g = Image.new("RGBA", self.img.size, glow[0] + (0,))
            g.putalpha(gl.point(lambda v: int(v * glow[2])))
            self.img = Image.alpha_composite(self.img.convert("RGBA"), g).convert("RGB")
        d.text((x0 * c, baseline * c), s, font=f, fill=colour + (255,), anchor="ls")
        self.img = Image.alpha_composite(self.img.convert("RGBA"), layer).convert("RGB")

    def centred_text(self, s, box, size, colour, medium=False, glow=None):
        x, y, w, h = box
        em = size / art.INTER_HEIGHT_PER_EM
        base = y + h / 2 + (ASCENT - DESCENT) * em / 2
        self.text(s, x + w / 2, base, size, colour, medium=medium, glow=glow)

    def pointer(self, centre, angle, inner, outer, width, colour=(0xF6, 0xF6, 0xF6)):
        """The knob pointer: a rounded bar along the radius, with its shadow."""
        c = self.c
        arr = np.asarray(self.img).astype(np.float32) / 255
        cx, cy = centre[0] * c, centre[1] * c
        sa, ca = math.sin(angle), -math.cos(angle)
        reach = (outer + width) * c + 4
        x0, y0 = int(cx - reach), int(cy - reach)
        x1, y1 = int(cx + reach), int(cy + reach)
        X, Y = art.grid(x0, y0, x1, y1)
        for (ox, oy, grow, col, alpha) in ((0.3, 0.9, 0.7, (0, 0, 0), 0x73 / 255), (0, 0, 0, colour, 1.0)):
            px, py = X - cx - ox * c, Y - cy - oy * c
            along = px * sa + py * ca
            across = -px * ca + py * sa
            hw = (width / 2 + grow) * c
            a0, a1 = inner * c, outer * c
            qa = np.maximum(np.maximum(a0 - along, along - a1), 0)
            d = np.hypot(qa, np.maximum(np.abs(across) - hw, 0)) + np.minimum(np.maximum(np.maximum(a0 - along, along - a1), np.abs(across) - hw), 0)
            cov = np.clip(0.5 - d, 0, 1) * alpha
            sub = arr[y0:y1, x0:x1]
            sub[:] = sub * (1 - cov[..., None]) + np.array(col, np.float32)[None, None, :] / 255 * cov[..., None]
        self.img = Image.fromarray((np.clip(arr, 0, 1) * 255 + 0.5).astype(np.uint8))

    def clip_window(self, radius):
        c = self.c
        mask = Image.new("L", (self.w * 4, self.h * 4), 0)
        ImageDraw.Draw(mask).rounded_rectangle((0, 0, self.w * 4 - 1, self.h * 4 - 1), radius=radius * c * 4, fill=255)
        mask = mask.resize((self.w, self.h), Image.LANCZOS)
        bg = Image.new("RGB", self.img.size, OUTSIDE)
        self.img = Image.composite(self.img, bg, mask)


def plate_to_body(x, y):
    """Plate pixels to window units."""
    return x * F, y * 629 / 1500


def fake_spectrum(cv):
    """A stand-in for the spectrum view so the screen reads as in use."""
    x, y, w, h = art.SCREEN
    c = cv.c
    layer = Image.new("RGBA", cv.img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    top, bot = np.array((0x0E, 0x0F, 0x12)), np.array((0x06, 0x07, 0x08))
    for i in range(round(h * c)):
        t = i / max(1, h * c - 1)
        col = tuple(int(v) for v in top * (1 - t) + bot * t)
        d.line([(x * c, y * c + i), ((x + w) * c, y * c + i)], fill=col + (255,))
    for f in (100, 1000, 10000):
        fx = x + w * math.log(f / 20) / math.log(1000)
        d.line([(fx * c, y * c), (fx * c, (y + h) * c)], fill=(255, 255, 255, 18), width=1)
    for k in range(1, 5):
        fy = y + h * k / 4
        d.line([(x * c, fy * c), ((x + w) * c, fy * c)], fill=(255, 255, 255, 18), width=1)
    pts = []
    for i in range(200):
        t = i / 199
        v = 0.55 + 0.25 * math.sin(t * 9) * math.exp(-t * 1.5) + 0.1 * math.sin(t * 31)
        pts.append(((x + w * t) * c, (y + h * (1 - v * 0.8)) * c))
    d.line(pts, fill=(0xFF, 0x9A, 0x3D, 230), width=max(1, round(2 * c)))
    d.rectangle((x * c, y * c, (x + w) * c - 1, (y + h) * c - 1), outline=(255, 255, 255, 40))
    cv.img = Image.alpha_composite(cv.img.convert("RGBA"), layer).convert("RGB")
    cv.text("SIDECHAIN", x + 27, y + 24.3, 12, (0xF3, 0xF2, 0xF2), centre=False)


def compose(res, c, open_, german, lit=True):
    plate = Image.open(res / "zuv2plate.jpg").convert("RGB")
    if german:
        plate = plate.convert("RGBA")
        plate.alpha_composite(Image.open(res / "zuv2wortstaerke.png").convert("RGBA"), art.WORD_AMOUNT_AT)
        plate.alpha_composite(Image.open(res / "zuv2worterweitert.png").convert("RGBA"), art.WORD_ADVANCED_AT)
        plate = plate.convert("RGB")
    height = 771 if open_ else 629
    cv = Canvas(c, height)
    if open_:
        cv.put(plate, 0, 0, 860, 629)  # the strip covers it from 623 down
        ext = Image.open(res / "zuv2erweiterung.jpg")
        cv.put(ext, 0, 623, 860, 860 * 355 / 2052)
        for name, (px, py), (ox, oy) in (("zuv2schraubel.png", art.SCREW_LEFT, art.SCREW_LEFT_OFFSET),
                                         ("zuv2schrauber.png", art.SCREW_RIGHT, art.SCREW_RIGHT_OFFSET)):
            x = px * F - ox * F
            y = height - (629 - py * 629 / 1500) - oy * 0.41933334
            cv.put(Image.open(res / name), x, y, 80 * F, 80 * 0.41933334)
        win = Image.open(res / "zuv2fenster.png")
        for x in art.SMALL_KNOBS_X:
            cv.put(win, x - 35.908775, 719, 71.81755, 22.933336)
    else:
        cv.put(plate, 0, 0, 860, 629)
    cv.clip_window(22)
    fake_spectrum(cv)

    # Captions the backdrop prints.
    if not german:
        cv.text("AMOUNT", *art.AMOUNT_CAPTION, 14.3, CAPTION, max_width=150)
        cv.text("ADVANCED", *art.ADVANCED_CAPTION, 14.3, CAPTION, max_width=112)
    hdr = ("UMGEHEN", "HILFE", "MENÜ") if german else ("BYPASS", "HELP", "MENU")
    for t, x in zip(hdr, art.HEADER_KEYS_X):
        cv.text(t, x, art.HEADER_CAPTION_BASELINE, 11, CAPTION, max_width=54)
    cv.text("Default", 429, 64, 25.9, WARM, medium=False)

    # Large knobs: pointer and value.
    vals = {"lowCut": ("120 Hz", 0.35), "amount": ("62 %", 0.62), "highCut": ("8.4 kHz", 0.8)}
    ptr = {"lowCut": (30.9, 42.9, 6.2), "amount": (45.2, 58.6, 5.8), "highCut": (30.0, 41.9, 6.2)}
    for name, k in art.LARGE_KNOBS.items():
        cx, cy = plate_to_body(*k["centre"])
        text, p = vals[name]
        cv.pointer((cx, cy), math.pi * (1.25 + 1.5 * p), *ptr[name])
        x, y, w, h = k["chip"]
        bx, by = x * F + 1.5, y * 629 / 1500
        cv.centred_text(text, (bx + 1, by + 1, w * F - 2, h * 629 / 1500 - 2), 19.1, VALUE_TEXT, glow=(GLOW, 5, 0.35))

    # Glass buttons: the lit rings.
    ring = Image.open(res / "zuv2ringan.png")
    for name, b in art.GLASS_BUTTONS.items():
        if not lit and name == "freeze":
            continue
        if name == "advanced" and not open_:
            continue
        cx, cy = plate_to_body(*b["centre"])
        f = F * b["k"]
        cv.put(ring, cx - 114.5 * f, cy - 114.5 * f, 228 * f, 228 * f)

    if open_:
        knob = Image.open(res / "zuv2knopfklein.png")
        key = Image.open(res / "zuv2tasteklein.png")
        y = art.PANEL_ROW_Y
        for i, x in enumerate(art.SMALL_KNOBS_X):
            s = art.SMALL_KNOB_FACE
            cv.put(knob, x - s / 2, y - s / 2, s, s)
            p = (0.5, 0.3, 0.55, 0.7)[i]
            cv.pointer((x, y), math.pi * (1.25 + 1.5 * p), 18.212, 25.056, 3.19)
            txt = ("C", "12,0 ms" if german else "12.0 ms", "180 ms", "40 %")[i]
            cv.centred_text(txt, (x - 35.908775 + 1.81 + 1, 719 + 1.81 + 1, 66, 17), 13.752, VALUE_TEXT, glow=(GLOW, 5, 0.35))
        for i, x in enumerate(art.SMALL_KEYS_X):
            cv.put(key, x - art.KEY_OFF[0], y - art.KEY_OFF[1], art.KEY_SIDE, art.KEY_SIDE)
            if i == 1 or lit:
                cv.put(ring, x - art.KEY_RING_OFF, y - art.KEY_RING_OFF, art.KEY_RING_SIDE, art.KEY_RING_SIDE)
        caps = (("SCHWENK", "ANSTIEG", "ABFALL", "GLÄTTUNG", "M/S", "SC ABHÖREN") if german else
                ("PAN", "ATTACK", "RELEASE", "SMOOTH", "M/S", "SC AUDITION"))
        for t, x in zip(caps[:4], art.SMALL_KNOBS_X):
            cv.text(t, x, art.PANEL_CAPTION_Y[0], 12.5, CAPTION, max_width=110)
        for t, x in zip(caps[4:], art.SMALL_KEYS_X):
            cv.text(t, x, art.PANEL_CAPTION_Y[1], 12.5, CAPTION, max_width=112)
    return cv


def debug_marks(cv, open_):
    c = cv.c
    d = ImageDraw.Draw(cv.img)

    def cross(x, y, col=(255, 0, 255), r=6):
        d.line([((x - r) * c, y * c), ((x + r) * c, y * c)], fill=col, width=1)
        d.line([(x * c, (y - r) * c), (x * c, (y + r) * c)], fill=col, width=1)

    def rect(x, y, w, h, col=(0, 255, 255)):
        d.rectangle((x * c, y * c, (x + w) * c, (y + h) * c), outline=col)

    for k in art.LARGE_KNOBS.values():
        cross(*plate_to_body(*k["centre"]))
        x, y, w, h = k["chip"]
        rect(x * F + 1.5, y * 629 / 1500, w * F, h * 629 / 1500)
    for b in art.GLASS_BUTTONS.values():
        cross(*plate_to_body(*b["centre"]))
        cx, cy = plate_to_body(*b["centre"])
        d.ellipse(((cx - 30) * c, (cy - 30) * c, (cx + 30) * c, (cy + 30) * c), outline=(255, 255, 0))
    for x in art.HEADER_KEYS_X:
        cross(x, art.HEADER_ROW_Y)
        d.ellipse(((x - 15.5) * c, (art.HEADER_ROW_Y - 15.5) * c, (x + 15.5) * c, (art.HEADER_ROW_Y + 15.5) * c), outline=(255, 255, 0))
        rect(x - 27, art.HEADER_CAPTION_BASELINE - 8, 54, 8)
    for x in art.PRESET_ARROWS_X:
        cross(x, art.HEADER_ROW_Y)
        d.ellipse(((x - 11) * c, (art.HEADER_ROW_Y - 11) * c, (x + 11) * c, (art.HEADER_ROW_Y + 11) * c), outline=(255, 255, 0))
    rect(art.PRESET_NAME_BOX[0], 25, art.PRESET_NAME_BOX[1] - art.PRESET_NAME_BOX[0], 57)
    rect(*art.SCREEN)
    rect(13, 26.5, 208, 44, (255, 128, 0))
    for (at, size) in ((art.WORD_AMOUNT_AT, art.WORD_AMOUNT_SIZE), (art.WORD_ADVANCED_AT, art.WORD_ADVANCED_SIZE)):
        rect(at[0] * F, at[1] * 629 / 1500, size[0] * F, size[1] * 629 / 1500, (255, 128, 0))
    for cap in (art.AMOUNT_CAPTION, art.ADVANCED_CAPTION):
        d.line([((cap[0] - 40) * c, cap[1] * c), ((cap[0] + 40) * c, cap[1] * c)], fill=(255, 0, 0))
    height = 771 if open_ else 629
    for (px, py) in (art.SCREW_LEFT, art.SCREW_RIGHT):
        y = (height - (629 - py * 629 / 1500)) if open_ else py * 629 / 1500
        cross(px * F, y, (0, 255, 0))
    if open_:
        y = art.PANEL_ROW_Y
        for x in art.SMALL_KNOBS_X:
            cross(x, y)
            rect(x - 35.908775, 719, 71.81755, 22.933336)
            d.line([((x - 30) * c, 652.5 * c), ((x + 30) * c, 652.5 * c)], fill=(255, 0, 0))
        for x in art.SMALL_KEYS_X:
            cross(x, y)
            d.ellipse(((x - 18.6) * c, (y - 18.6) * c, (x + 18.6) * c, (y + 18.6) * c), outline=(255, 255, 0))
            d.line([((x - 30) * c, 735 * c), ((x + 30) * c, 735 * c)], fill=(255, 0, 0))
        d.line([(0, 623 * c), (860 * c, 623 * c)], fill=(255, 0, 0))


def write_previews(res, out):
    out = Path(out)
    out.mkdir(parents=True, exist_ok=True)
    plate = Image.open(res / "zuv2plate.jpg")
    plate.save(out / "plate.png")
    plate.resize((860, 629), Image.LANCZOS).save(out / "plate_860.png")
    cx, cy = art.LARGE_KNOBS["amount"]["centre"]
    plate.crop((int(cx - 260), int(cy - 200), int(cx + 260), int(cy + 220))).resize((1040, 840), Image.LANCZOS).save(out / "crop_amount_2x.png")
    Image.open(res / "zuv2erweiterung.jpg").save(out / "extension.png")
    compose(res, 1, False, False).img.save(out / "editor_closed_860.png")
    compose(res, 2, False, False).img.save(out / "editor_closed_2x.png")
    compose(res, 2, True, False).img.save(out / "editor_open_2x.png")
    compose(res, 1, True, False).img.save(out / "editor_open_860.png")
    compose(res, 2, True, True, lit=False).img.save(out / "editor_open_german_2x.png")
    for open_ in (False, True):
        cv = compose(res, 2, open_, False)
        debug_marks(cv, open_)
        cv.img.save(out / ("debug_open_2x.png" if open_ else "debug_closed_2x.png"))
