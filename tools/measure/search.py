"""Bisection of a control to a target figure.

The control is a depth from 0 (the processor does nothing) to 1 (its most);
the figure must grow with it. The search first tries the most: when even
that falls short the target is not reached, and the figure there is the
answer. Otherwise it halves the interval until the figure is within the
tolerance of the target.
"""
from dataclasses import dataclass

TOLERANCE = 0.1
MOST_STEPS = 40


@dataclass
class Found:
    depth: float
    value: float
    reached: bool
    steps: int


def bisect(figure, target, tolerance=TOLERANCE, most_steps=MOST_STEPS):
    """The depth in [0, 1] where figure(depth) is within tolerance of target.

    Not reached (reached=False, depth 1 and its figure) when figure(1) falls
    short. When the steps run out (a figure that jumps over the target) the
    closest depth seen is given, marked not reached.
    """
    steps = 1
    top = figure(1.0)
    if abs(top - target) <= tolerance:
        return Found(1.0, top, True, steps)
    if not top > target:  # short, or not a number
        return Found(1.0, top, False, steps)
    low, high = 0.0, 1.0
    best = Found(1.0, top, False, steps)
    while steps < most_steps:
        depth = 0.5 * (low + high)
        value = figure(depth)
        steps += 1
        if abs(value - target) < abs(best.value - target):
            best = Found(depth, value, False, steps)
        if abs(value - target) <= tolerance:
            return Found(depth, value, True, steps)
        if value < target:
            low = depth
        else:
            high = depth
    best.steps = steps
    return best
