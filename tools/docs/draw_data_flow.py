#!/usr/bin/python3
"""Draws docs/pictures/data-flow.png: the audio's and the parameters' way
from the host through the processor to the engine and the display, and a
click's way from the editor to the saved state.

    /usr/bin/python3 tools/docs/draw_data_flow.py [--out docs/pictures/data-flow.png]
"""
import argparse
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.patches import FancyBboxPatch  # noqa: E402

REPO = Path(__file__).resolve().parent.parent.parent
AUDIO, CONTROL, STATE = "#2c7bb6", "#d0542c", "#6a9f3a"

# name: (x, y, width, height, title, lines)
BOXES = {
    "host": (0.2, 6.1, 2.9, 1.5, "host", ["audio blocks, sidechain bus", "parameters, automation", "get/set state"]),
    "processor": (4.4, 6.1, 3.7, 1.5, "Processor (plugins/zuv)",
                  ["reads each row typed (value<row>())", "FrozenCut: hold and hand-over", "bypass fader"]),
    "table": (9.1, 6.1, 3.2, 1.5, "ParamTable.h (params/)",
              ["every parameter once: id, kind", "and unit, range, default, what", "A/B and presets leave alone"]),
    "state": (0.2, 3.1, 2.9, 2.1, "StateManager (core/)",
              ["parameters (APVTS), undo,", "A/B slots, frozen cut child,", "preset name; saved state", "written and read whole"]),
    "engine": (4.4, 3.1, 3.7, 2.1, "CutEngine (engine/)",
               ["detector filters, analysis", "shape | level | focus bank", "engine crossfade, delta, audition",
                "DisplayFrame triple buffer"]),
    "editor": (9.1, 3.1, 3.2, 2.1, "Editor (plugins/zuv/ui)",
               ["SpectrumView: levels, the cut", "(CutResponse asks the engine)", "controls from ControlTable.h"]),
    "presets": (0.2, 0.3, 2.9, 1.6, "PresetManager (core/)", ["factory presets from params/", "user presets, files read", "and written whole"]),
}

# (from, to, colour, label, from side, to side, curve)
ARROWS = [
    ("host", "processor", AUDIO, "audio, values", "right", "left", 0.0),
    ("table", "processor", CONTROL, "rows", "left", "right", 0.0),
    ("processor", "engine", AUDIO, "BlockParams, audio", "bottom", "top", 0.0),
    ("engine", "editor", AUDIO, "display frame", "right", "left", 0.0),
    ("state", "host", STATE, "saved state", "top", "bottom", 0.0),
    ("state", "processor", STATE, "values", "top-right", "left-low", 0.0),
    ("editor", "state", CONTROL, "a click: one undo step", "bottom", "bottom", -0.3),
    ("presets", "state", STATE, "load, save", "top", "bottom", 0.0),
]


def anchor(box, side):
    x, y, w, h = box[:4]
    return {"left": (x, y + h / 2), "right": (x + w, y + h / 2), "top": (x + w / 2, y + h),
            "bottom": (x + w / 2, y), "top-right": (x + w, y + h), "left-low": (x, y + h * 0.2)}[side]


def draw(out):
    figure, axes = plt.subplots(figsize=(9.6, 6.0), dpi=150)
    axes.set_xlim(0, 12.5)
    axes.set_ylim(0.0, 8)
    axes.axis("off")
    for name, (x, y, w, h, title, lines) in BOXES.items():
        axes.add_patch(FancyBboxPatch((x, y), w, h, boxstyle="round,pad=0.05,rounding_size=0.12", fc="#f7f5f0",
                                      ec="#444444", lw=1.1))
        axes.text(x + 0.15, y + h - 0.28, title, fontsize=9, weight="bold", va="center")
        for i, line in enumerate(lines):
            axes.text(x + 0.15, y + h - 0.62 - 0.33 * i, line, fontsize=7.5, va="center", color="#333333")
    for start, end, colour, label, side_a, side_b, rad in ARROWS:
        a, b = anchor(BOXES[start], side_a), anchor(BOXES[end], side_b)
        axes.annotate("", xy=b, xytext=a, arrowprops=dict(arrowstyle="-|>", color=colour, lw=1.6,
                                                             connectionstyle=f"arc3,rad={rad}"))
        # The label at the curve's middle (an arc3 bends by rad times the distance).
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        mx, my = mx + rad * (b[1] - a[1]) / 2, my - rad * (b[0] - a[0]) / 2
        vertical = abs(a[0] - b[0]) < 1e-6
        axes.text(mx + (0.08 if vertical else 0.0), my + (0.0 if vertical else 0.14), label, fontsize=7, color=colour,
                  ha="left" if vertical else "center", va="center" if vertical else "bottom")
    axes.text(0.2, 7.85, "audio and the display", color=AUDIO, fontsize=8)
    axes.text(3.4, 7.85, "parameters and clicks", color=CONTROL, fontsize=8)
    axes.text(6.6, 7.85, "state", color=STATE, fontsize=8)
    figure.tight_layout()
    out.parent.mkdir(parents=True, exist_ok=True)
    figure.savefig(out)
    print(f"wrote {out}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", type=Path, default=REPO / "docs" / "pictures" / "data-flow.png")
    draw(parser.parse_args().out)


if __name__ == "__main__":
    main()
