"""The manual's picture: cost against clearance for each processor on one pair."""
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

import material  # noqa: E402

DESCRIPTIONS = {
    "speech": "a pad keyed by speech",
    "drums": "bass and pad keyed by a drum kit",
    "lead": "a piano keyed by a lead synth",
}
MOST_CLEARANCE = 15.0
COLOURS = ("#d0542c", "#2c7bb6", "#6a9f3a", "#8e5ba6", "#c9a227")
MODEL_COLOUR = "#444444"


def draw(curves, pair, path):
    """curves: (name, [(against track, against unity) figures ...] by growing control, most's text)."""
    figure, axes = plt.subplots(figsize=(7.2, 4.6), dpi=150)
    colours = iter(COLOURS)
    top = 0.0
    for name, points, most in curves:
        colour = MODEL_COLOUR if name == "multiband" else next(colours)
        label = "multiband model (8 bands)" if name == "multiband" else f"{name} engine"
        for which, style, width, shown in ((1, "-", 2.0, label), (0, ":", 1.2, None)):
            xs = [p[which].clearance for p in points]
            ys = [p[which].cost for p in points]
            kept = [(x, y) for x, y in zip(xs, ys) if x <= MOST_CLEARANCE + 0.5]
            if not kept:
                continue
            axes.plot(*zip(*kept), style, color=colour, lw=width, label=shown)
            top = max(top, max(y for x, y in kept if x <= MOST_CLEARANCE))
        end = points[-1][1]
        if end.clearance < MOST_CLEARANCE:  # the control's end comes first
            axes.plot(end.clearance, end.cost, "o", color=colour, ms=5)
            axes.annotate(f"at {most}", (end.clearance, end.cost), textcoords="offset points", xytext=(-4, 7),
                          ha="right", fontsize=8, color=colour)
    axes.set_xlim(0.0, MOST_CLEARANCE)
    axes.set_ylim(0.0, top * 1.1 + 0.05)
    axes.set_xlabel("clearance: mean cut where the key plays (dB)")
    axes.set_ylabel("cost: mean cut where the key is absent (dB)")
    axes.set_title(f"Cost of the cut against its clearance: {DESCRIPTIONS.get(pair, pair)}", fontsize=11)
    axes.grid(True, color="#dddddd", lw=0.6)
    axes.plot([], [], "-", color="#888888", lw=2.0, label="against its own unity path")
    axes.plot([], [], ":", color="#888888", lw=1.2, label="against the raw track (the engines' lie under their own)")
    axes.legend(fontsize=8, loc="upper left", frameon=False)
    figure.text(0.99, 0.01, f"{material.SECONDS:g} s at {material.RATE // 1000} kHz; tools/measure",
                ha="right", va="bottom", fontsize=7, color="#888888")
    figure.tight_layout()
    path.parent.mkdir(parents=True, exist_ok=True)
    figure.savefig(path)
    plt.close(figure)
