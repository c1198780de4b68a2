"""The figures a cut is judged by: clearance, cost, loudness change, largest gain step.

Band levels. An STFT of 2048 points, hop 512, periodic Hann window, frames
from sample 0 that lie wholly inside the signal (no padding). Each bin's power
|X_k|^2 is averaged over the channels. 32 bands with edges geometric from
20 Hz to 20 kHz (edge_i = 20 * 1000^(i/32)); bin k (frequency k * rate / 2048,
k = 1 .. 1023) belongs to band i when edge_i <= f_k < edge_i+1, and a band's
power is the sum of its bins' powers. Below about 100 Hz some bands hold no
bin at 48 kHz: they read silent and never count.

Calibration: level = 10 log10(4 * P / (N * sum(w^2))), N = 2048. By
Parseval a sine of peak amplitude A puts N * A^2 * sum(w^2) / 4 into the
positive-frequency bins, so a 0 dBFS sine (A = 1) reads 0 dB in its band, and
a sine of amplitude A reads 20 log10(A), when its main lobe (4 bins wide) lies
inside the band.

Cells, from the key's (K), the reference's (R) and the output's (O) band
levels in each frame; the key's frame is silent when its loudest band is at
or under -70 dB:
  needed: the key's frame is not silent, K is within 20 dB of that frame's
          loudest key band, and R > -60 dB
  absent: the key's frame is silent or K is more than 40 dB under its loudest
          band, and R > -60 dB
  clearance = mean over needed cells of (R - O), cost = the same over absent cells.
The reference R is the raw track, or the processor's own unity-gain path (the
same processor set to do nothing), which takes its filters' phase out of the
figures.

Loudness change: integrated loudness (ITU-R BS.1770-4: K-weighting, 400 ms
blocks every 100 ms, the -70 LUFS absolute and -10 LU relative gates) of the
output minus that of the reference, in LU.

Largest 10 ms gain step: both signals cut into consecutive 480-sample windows
from sample 0 (a last partial window is dropped); in each, the power is the
mean over samples and channels of the square; the window's gain is
10 log10(output power / reference power) (the output's power floored at
1e-12, so a fully ducked window reads -120 dB or so, never minus infinity).
Windows whose reference is at or under -60 dBFS (power 1e-6) do not count; the
step is the largest |gain(w+1) - gain(w)| over neighbouring windows that both
count, in dB (0 when no two neighbours count).
"""
from dataclasses import dataclass

import numpy as np
import scipy.signal

FFT_SIZE = 2048
HOP = 512
BAND_COUNT = 32
LOW_EDGE, HIGH_EDGE = 20.0, 20000.0
SILENT_KEY_DB = -70.0
TRACK_FLOOR_DB = -60.0
NEEDED_WITHIN_DB = 20.0
ABSENT_UNDER_DB = 40.0
STEP_SECONDS = 0.010
STEP_FLOOR_DB = -60.0
FLOOR = 1e-20  # under every level that counts: -200 dB


def band_edges():
    return LOW_EDGE * (HIGH_EDGE / LOW_EDGE) ** (np.arange(BAND_COUNT + 1) / BAND_COUNT)


def bin_bands(rate):
    """Each positive-frequency bin's band (-1 outside 20 Hz .. 20 kHz)."""
    freqs = np.arange(FFT_SIZE // 2 + 1) * rate / FFT_SIZE
    band = np.searchsorted(band_edges(), freqs, side="right") - 1
    band[(band < 0) | (band >= BAND_COUNT)] = -1
    band[0] = band[-1] = -1  # DC and Nyquist are not positive-frequency bins
    return band


def band_levels(x, rate):
    """(frames, 32) band levels in dB of a (samples, channels) signal."""
    x = np.asarray(x, dtype=np.float64)
    if x.ndim == 1:
        x = x[:, None]
    frames = 1 + (len(x) - FFT_SIZE) // HOP
    if frames < 1:
        return np.full((0, BAND_COUNT), 10 * np.log10(FLOOR))
    window = scipy.signal.get_window("hann", FFT_SIZE)  # periodic
    power = np.zeros((frames, FFT_SIZE // 2 + 1))
    for c in range(x.shape[1]):
        segments = np.lib.stride_tricks.sliding_window_view(x[:, c], FFT_SIZE)[::HOP][:frames]
        power += np.abs(np.fft.rfft(segments * window, axis=1)) ** 2
    power /= x.shape[1]
    band = bin_bands(rate)
    membership = np.zeros((len(band), BAND_COUNT))
    inside = band >= 0
    membership[np.nonzero(inside)[0], band[inside]] = 1.0
    bands = power @ membership
    scale = 4.0 / (FFT_SIZE * np.sum(window**2))
    return 10 * np.log10(bands * scale + FLOOR)


def cells(key_db, ref_db):
    """(needed, absent) masks over (frames, bands)."""
    frames = min(len(key_db), len(ref_db))
    key_db, ref_db = key_db[:frames], ref_db[:frames]
    loudest = key_db.max(axis=1, keepdims=True)
    silent = loudest <= SILENT_KEY_DB
    playing = ref_db > TRACK_FLOOR_DB
    needed = ~silent & (key_db >= loudest - NEEDED_WITHIN_DB) & playing
    absent = (silent | (key_db < loudest - ABSENT_UNDER_DB)) & playing
    return needed, absent


def masked_mean(values, mask):
    return float(values[mask].mean()) if mask.any() else float("nan")


def clearance_and_cost(key_db, ref_db, out_db):
    frames = min(len(key_db), len(ref_db), len(out_db))
    needed, absent = cells(key_db[:frames], ref_db[:frames])
    drop = ref_db[:frames] - out_db[:frames]
    return masked_mean(drop, needed), masked_mean(drop, absent)


# --------------------------------------------------------------------------
# Loudness (ITU-R BS.1770-4)
# --------------------------------------------------------------------------
def k_weighting(rate):
    """The two K-weighting biquads for any rate, as second-order sections."""
    # The pre-filter's high shelf.
    f0, gain_db, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = np.tan(np.pi * f0 / rate)
    vh = 10 ** (gain_db / 20)
    vb = vh**0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = [(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    # The RLB high pass.
    f0, q = 38.13547087602444, 0.5003270373238773
    k = np.tan(np.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    highpass = [1.0, -2.0, 1.0, 1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0]
    return np.array([shelf, highpass])


def integrated_loudness(x, rate):
    x = np.asarray(x, dtype=np.float64)
    if x.ndim == 1:
        x = x[:, None]
    y = scipy.signal.sosfilt(k_weighting(rate), x, axis=0)
    block, step = int(round(0.4 * rate)), int(round(0.1 * rate))
    if len(y) < block:
        return float("-inf")
    starts = np.arange(0, len(y) - block + 1, step)
    cumulative = np.vstack([np.zeros((1, y.shape[1])), np.cumsum(y * y, axis=0)])
    z = (cumulative[starts + block] - cumulative[starts]) / block  # (blocks, channels)
    power = z.sum(axis=1)  # every channel weighted 1 (left, right)
    with np.errstate(divide="ignore"):
        loudness = -0.691 + 10 * np.log10(power)
    kept = loudness > -70.0
    if not kept.any():
        return float("-inf")
    relative = -0.691 + 10 * np.log10(power[kept].mean()) - 10.0
    kept &= loudness > relative
    return float(-0.691 + 10 * np.log10(power[kept].mean()))


def loudness_change(ref, out, rate):
    return integrated_loudness(out, rate) - integrated_loudness(ref, rate)


def largest_step(ref, out, rate):
    ref = np.asarray(ref, dtype=np.float64)
    out = np.asarray(out, dtype=np.float64)
    if ref.ndim == 1:
        ref, out = ref[:, None], out[:, None]
    size = int(round(STEP_SECONDS * rate))
    windows = min(len(ref), len(out)) // size
    if windows < 2:
        return 0.0

    def power(x):
        return (x[: windows * size] ** 2).reshape(windows, size, x.shape[1]).mean(axis=(1, 2))

    p_ref, p_out = power(ref), power(out)
    counts = p_ref > 10 ** (STEP_FLOOR_DB / 10)
    gain = 10 * np.log10(np.maximum(p_out, 1e-12) / np.where(counts, p_ref, 1.0))
    pairs = counts[1:] & counts[:-1]
    if not pairs.any():
        return 0.0
    return float(np.abs(np.diff(gain))[pairs].max())


# --------------------------------------------------------------------------
# Everything against one reference
# --------------------------------------------------------------------------
@dataclass
class Figures:
    clearance: float
    cost: float
    loudness: float
    step: float


class Reference:
    """A reference signal and the key, with their band levels worked out once."""

    def __init__(self, ref, key, rate):
        self.ref, self.rate = ref, rate
        self.ref_db = band_levels(ref, rate)
        self.key_db = band_levels(key, rate)

    def figures(self, out, out_db=None):
        if out_db is None:
            out_db = band_levels(out, self.rate)
        clearance, cost = clearance_and_cost(self.key_db, self.ref_db, out_db)
        return Figures(clearance, cost, loudness_change(self.ref, out, self.rate),
                       largest_step(self.ref, out, self.rate))
