"""An 8-band sidechain multiband ducker: the yardstick ZUV's engines are held to.

Linkwitz-Riley crossovers (4th order: two Butterworth 2nd-order sections) at
40, 100, 252, 632, 1587, 3984 and 10000 Hz split the track and the key into
8 bands, one after the other: band i is the low side of crossover i taken
from what the crossovers under it passed high. Each lower band then goes
through the allpass of every crossover above it (an LR4 low and high pass sum
to that 2nd-order allpass), so all bands carry the same phase and at unity
they sum to a flat allpass of the track.

Each band's detector is the RMS of the key's same band (the channels' mean
square, averaged by a one-pole of 10 ms). The gain computer is a hard knee:
over = level - threshold (dB), reduction = over * (1 - 1/8) when over > 0.
The reduction is smoothed with attack 5 ms (while it grows) and release 75 ms
(while it shrinks), at a control rate of 48 kHz / 16 (the gains are then
interpolated linearly per sample, applied one control step late so nothing
looks ahead), and each track band is scaled by its gain, the same on every
channel; the bands are summed. One threshold (dB RMS re full scale) serves all
bands: the control the search moves. A threshold above anything the key
reaches (UNITY_THRESHOLD) is the unity-gain path.
"""
import numpy as np
import scipy.signal

CROSSOVERS = (40.0, 100.0, 252.0, 632.0, 1587.0, 3984.0, 10000.0)
RATIO = 8.0
ATTACK = 0.005
RELEASE = 0.075
RMS_TIME = 0.010
CONTROL_STEP = 16
UNITY_THRESHOLD = 200.0


def lr4(frequency, kind, rate):
    section = scipy.signal.butter(2, frequency, btype=kind, fs=rate, output="sos")
    return np.vstack([section, section])


def allpass(frequency, rate):
    """The LR4 pair's sum: a 2nd-order allpass on the Butterworth section's poles."""
    section = scipy.signal.butter(2, frequency, fs=rate, output="sos")[0]
    a = section[3:]
    return np.array([[a[2], a[1], a[0], a[0], a[1], a[2]]])


class Crossover:
    def __init__(self, rate, frequencies=CROSSOVERS):
        self.rate = rate
        self.lows = [lr4(f, "lowpass", rate) for f in frequencies]
        self.highs = [lr4(f, "highpass", rate) for f in frequencies]
        self.allpasses = [allpass(f, rate) for f in frequencies]

    @property
    def band_count(self):
        return len(self.lows) + 1

    def split(self, x):
        """(bands, samples, channels) from a (samples, channels) signal."""
        x = np.asarray(x, dtype=np.float64)
        bands = []
        rest = x
        for i, (low, high) in enumerate(zip(self.lows, self.highs)):
            band = scipy.signal.sosfilt(low, rest, axis=0)
            if i + 1 < len(self.allpasses):
                band = scipy.signal.sosfilt(np.vstack(self.allpasses[i + 1:]), band, axis=0)
            bands.append(band)
            rest = scipy.signal.sosfilt(high, rest, axis=0)
        bands.append(rest)
        return np.stack(bands)


def smooth_reduction(target, rate):
    """Attack/release smoothing of (bands, steps) reductions in dB, at the control rate."""
    control_rate = rate / CONTROL_STEP
    attack = 1.0 - np.exp(-1.0 / (ATTACK * control_rate))
    release = 1.0 - np.exp(-1.0 / (RELEASE * control_rate))
    out = np.empty_like(target)
    for b in range(target.shape[0]):
        g = 0.0
        row = target[b].tolist()
        smoothed = [0.0] * len(row)
        for i, t in enumerate(row):
            g += (attack if t > g else release) * (t - g)
            smoothed[i] = g
        out[b] = smoothed
    return out


class Ducker:
    """The model on one track and key: both split once, then rendered at any threshold."""

    def __init__(self, track, key, rate):
        self.rate = rate
        crossover = Crossover(rate)
        self.track_bands = crossover.split(track)
        key_bands = crossover.split(key)
        mean_square = (key_bands**2).mean(axis=2)  # (bands, samples)
        alpha = 1.0 - np.exp(-1.0 / (RMS_TIME * rate))
        mean_square = scipy.signal.lfilter([alpha], [1.0, alpha - 1.0], mean_square, axis=1)
        self.key_level = 10 * np.log10(mean_square[:, ::CONTROL_STEP] + 1e-20)  # dB, at the control rate

    def gains(self, threshold):
        """(bands, samples) linear gains at this threshold."""
        over = self.key_level - threshold
        target = np.where(over > 0.0, over * (1.0 - 1.0 / RATIO), 0.0)
        reduction = smooth_reduction(target, self.rate)
        samples = self.track_bands.shape[1]
        steps = np.arange(reduction.shape[1]) * CONTROL_STEP + CONTROL_STEP  # one step late
        at = np.arange(samples)
        return np.stack([10 ** (-np.interp(at, steps, r, left=0.0) / 20) for r in reduction])

    def render(self, threshold):
        if threshold >= UNITY_THRESHOLD:
            return self.track_bands.sum(axis=0)
        g = self.gains(threshold)
        return np.einsum("bsc,bs->sc", self.track_bands, g)
