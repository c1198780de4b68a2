#!/usr/bin/python3
"""Measures how precisely ZUV's engines cut: what they take from where the key
plays (clearance) against what they take from where it does not (cost), next
to an 8-band multiband ducker as a yardstick.

    /usr/bin/python3 tools/measure/measure.py [table] --renderer build/tools/zuv-render/zuv-render \\
        [--pairs speech,drums,lead] [--engines Shape,Level] [--clearances 6,10,15]
    /usr/bin/python3 tools/measure/measure.py picture [--pair drums] [--out docs/pictures/precision-cost.png]
    /usr/bin/python3 tools/measure/measure.py material      # only make the pairs

For each pair and target clearance, the table gives every engine's amount
(and the model's threshold) that reaches the clearance within 0.1 dB, found
by bisection, and there: the cost, the loudness change and the largest 10 ms
gain step, each against the raw track and against the processor's own
unity-gain path (ZUV at amount 0, the model with a threshold nothing reaches).
An engine is any value `--set engine=` takes. The material (material.py) is
made once into the cache folder; the measure is defined in metrics.py and
the model in multiband.py.
"""
import argparse
import math
import os
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
REPO = HERE.parent.parent
sys.path.insert(0, str(HERE))

import material  # noqa: E402
import metrics  # noqa: E402
import multiband  # noqa: E402
import search  # noqa: E402

DEFAULT_RENDERER = REPO / "build" / "tools" / "zuv-render" / "zuv-render"
DEFAULT_CACHE = REPO / ".cache" / "measure"
DEFAULT_PICTURE = REPO / "docs" / "pictures" / "precision-cost.png"
MODEL = "multiband"


def short(value):
    """One decimal, without a trailing .0."""
    text = f"{value:.1f}"
    return text[:-2] if text.endswith(".0") else text


class Zuv:
    """One ZUV engine through zuv-render; the control is its amount, 0 .. 100 %."""

    def __init__(self, renderer, engine, pair, work, settings=()):
        self.name = engine
        self.renderer, self.pair, self.work = str(renderer), pair, Path(work)
        self.settings = [f"engine={engine}", *settings]

    @staticmethod
    def control(depth):
        return 100.0 * depth

    def describe(self, depth):
        return f"{short(self.control(depth))} %"

    def render_unity(self):
        return self.render(0.0)

    def render(self, depth):
        out = self.work / f"{self.pair.name}-{self.name}.wav"
        command = [self.renderer, str(self.pair.track_file), "--sidechain", str(self.pair.key_file),
                   "--out", str(out), "--bits", "float"]
        for setting in [*self.settings, f"amount={self.control(depth):.4f}"]:
            command += ["--set", setting]
        done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            raise RuntimeError(f"{' '.join(command)}\n{done.stderr.strip()}")
        x, rate = material.read_wav(out)
        out.unlink()
        return x


class Model:
    """The multiband ducker; the control is its threshold, from 0 down to -100 dB."""

    TOP, BOTTOM = 0.0, -100.0

    def __init__(self, pair):
        self.name = MODEL
        self.ducker = multiband.Ducker(pair.track, pair.key, pair.rate)

    def control(self, depth):
        return self.TOP + depth * (self.BOTTOM - self.TOP)

    def describe(self, depth):
        return f"{short(self.control(depth))} dB"

    def render_unity(self):
        return self.ducker.render(multiband.UNITY_THRESHOLD)

    def render(self, depth):
        return self.ducker.render(self.control(depth))


class Pair:
    def __init__(self, name, track_file, key_file):
        self.name = name
        self.track_file, self.key_file = Path(track_file), Path(key_file)
        self.track, self.rate = material.read_wav(self.track_file)
        self.key, _ = material.read_wav(self.key_file)
        self.against_track = metrics.Reference(self.track, self.key, self.rate)

    @classmethod
    def of_material(cls, name, cache):
        return cls(name, *material.pair_files(cache, name))


class Measured:
    """A processor on a pair: its figures at any depth against the track and its unity path."""

    def __init__(self, processor, pair):
        self.processor, self.pair = processor, pair
        self.against_unity = metrics.Reference(processor.render_unity(), pair.key, pair.rate)
        self.seen = {}

    def at(self, depth):
        if depth not in self.seen:
            out = self.processor.render(depth)
            out_db = metrics.band_levels(out, self.pair.rate)
            self.seen[depth] = (self.pair.against_track.figures(out, out_db),
                                self.against_unity.figures(out, out_db))
        return self.seen[depth]

    def find(self, clearance, against):
        which = 0 if against == "track" else 1
        return search.bisect(lambda d: self.at(d)[which].clearance, clearance)


def progress(text):
    if sys.stderr.isatty():
        print(text, file=sys.stderr, flush=True)


def number(value, digits=2):
    return "-" if value is None or (isinstance(value, float) and math.isnan(value)) else f"{value:.{digits}f}"


def both(figures, field, digits=2):
    return f"{number(getattr(figures[0], field), digits)} / {number(getattr(figures[1], field), digits)}"


def processors(args, pair, work):
    chosen = [Zuv(args.renderer, e, pair, work, args.set) for e in args.engines]
    if not args.no_model:
        chosen.append(Model(pair))
    return chosen


def run_table(args):
    header = ("pair", "target", "processor", "control", "clearance", "cost", "loudness LU", "step 10 ms")
    rows = []
    with tempfile.TemporaryDirectory() as work:
        for name in args.pairs:
            pair = Pair.of_material(name, args.cache)
            for processor in processors(args, pair, work):
                measured = Measured(processor, pair)
                for target in args.clearances:
                    found = measured.find(target, args.against)
                    figures = measured.at(found.depth)
                    if found.reached:
                        control = processor.describe(found.depth)
                    else:
                        control = f"not reached ({number(found.value, 1)} dB at {processor.describe(found.depth)})"
                    rows.append((name, f"{target:g} dB", processor.name, control, both(figures, "clearance"),
                                 both(figures, "cost"), both(figures, "loudness"), both(figures, "step")))
                    progress(" ".join(rows[-1][:4]))
    order = {p: i for i, p in enumerate(args.pairs)}
    rows.sort(key=lambda r: (order[r[0]], float(r[1].split()[0])))
    widths = [max(len(str(r[i])) for r in [header, *rows]) for i in range(len(header))]
    if args.engines:
        version = subprocess.run([str(args.renderer), "--version"], stdout=subprocess.PIPE, text=True).stdout
        print(f"{args.renderer}: {version.strip()}")
    print(f"figures: against the track / against the processor's unity path; "
          f"clearance searched against the {args.against} to ±{search.TOLERANCE} dB")
    for r in [header, tuple("-" * w for w in widths), *rows]:
        print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip())


def sweep(measured, points, most_clearance, finest=0.5):
    """Figures along the control, with steps added where the clearance moves more than finest dB."""
    depths = [i / points for i in range(points + 1)]
    for _ in range(6):
        added = []
        for a, b in zip(depths, depths[1:]):
            ca, cb = (measured.at(d)[1].clearance for d in (a, b))
            if abs(cb - ca) > finest and min(ca, cb) <= most_clearance:
                added.append(0.5 * (a + b))
        if not added:
            break
        depths = sorted(depths + added)
    return [measured.at(d) for d in depths]


def run_picture(args):
    import picture

    with tempfile.TemporaryDirectory() as work:
        pair = Pair.of_material(args.pair, args.cache)
        curves = []
        for processor in processors(args, pair, work):
            points = sweep(Measured(processor, pair), args.points, picture.MOST_CLEARANCE)
            curves.append((processor.name, points, processor.describe(1.0)))
            progress(f"swept {processor.name}: {len(points)} points")
    picture.draw(curves, args.pair, args.out)
    print(f"wrote {args.out}")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", nargs="?", default="table", choices=("table", "picture", "material"))
    parser.add_argument("--renderer", type=Path, default=Path(os.environ.get("ZUV_RENDER", DEFAULT_RENDERER)),
                        help="zuv-render to measure (default: build/tools/zuv-render/zuv-render, or $ZUV_RENDER)")
    parser.add_argument("--pairs", default=",".join(material.PAIRS), help="pairs for the table (default: all)")
    parser.add_argument("--pair", default="drums", help="the picture's pair (default: drums)")
    parser.add_argument("--engines", default="Shape,Level", help="ZUV engines, as --set engine= takes them")
    parser.add_argument("--set", action="append", default=[], metavar="ID=VALUE",
                        help="another parameter for every ZUV render (repeatable)")
    parser.add_argument("--no-model", action="store_true", help="leave the multiband model out")
    parser.add_argument("--clearances", default="6,10,15", help="target clearances in dB")
    parser.add_argument("--against", choices=("track", "unity"), default="track",
                        help="what the searched clearance is measured against (default: the track)")
    parser.add_argument("--points", type=int, default=20, help="the picture's first control steps (more are added where needed)")
    parser.add_argument("--out", type=Path, default=DEFAULT_PICTURE, help="the picture's file")
    parser.add_argument("--cache", type=Path, default=DEFAULT_CACHE, help="where the material is kept")
    args = parser.parse_args(argv)
    args.pairs = [p for p in args.pairs.split(",") if p]
    args.engines = [e for e in args.engines.split(",") if e]
    args.clearances = [float(c) for c in args.clearances.split(",") if c]
    for p in [*args.pairs, args.pair]:
        if p not in material.PAIRS:
            parser.error(f"no pair named {p!r} (there are: {', '.join(material.PAIRS)})")
    if args.command != "material" and args.engines and not args.renderer.exists():
        parser.error(f"no renderer at {args.renderer} (build zuv-render or name one with --renderer)")

    if args.command == "material":
        for name in material.PAIRS:
            for f in material.pair_files(args.cache, name):
                print(f)
    elif args.command == "picture":
        run_picture(args)
    else:
        run_table(args)


if __name__ == "__main__":
    main()
