#!/usr/bin/env python3
"""Checks the exports of one smoke run (python3 standard library only).

usage: compare.py OUT_DIR MUSIC_WAV [--quiet] [--no-plugin]

OUT_DIR holds export-1.wav and export-2.wav (same session, exported twice)
and, when the reopen stage ran, export-3.wav (exported after reopening).
Left channel: the keyed track ("Music A"); right channel: the same music
through a ZUV with no sidechain routed (as a VST3 it listens to its own
input, as an LV2 it gets silent sidechain ports).
MUSIC_WAV is what both tracks play (steady, the same in both channels).

Checks:
  * the cut follows the key: while the key plays, left is at least CUT_MIN_DB
    below the music on average; where the key is silent (after a release
    margin), left is the music within REST_MAX_DB.
  * the unkeyed ZUV is not disturbed by the key: its mean cut in the key-on
    windows and in the key-off windows differ by at most STEADY_MAX_DB.
  * the exports match: export-2 and export-3 against export-1, peak difference
    at most MATCH_MAX_DB (relative to full scale).
With --no-plugin (a control run without ZUV) only the last check is made.
Exit code 0 when all pass, 1 otherwise. One summary line on stdout.
"""
import array
import math
import os
import struct
import sys

RATE = 48000
WINDOW = 0.05                      # seconds per level window
KEY_ON = [(1.05, 2.0), (3.05, 4.5)]  # inside the key bursts (make_audio.py)
KEY_OFF = [(0.2, 0.95), (2.6, 2.95), (5.1, 5.9)]  # key silent, release passed
CUT_MIN_DB = 3.0
REST_MAX_DB = 1.0
MATCH_MAX_DB = -80.0
STEADY_MAX_DB = 0.5


def read_float_wav(path):
    """(channels, interleaved float samples) of a 32-bit float or 16/24-bit PCM WAV."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a WAV file")
    pos, fmt, samples = 12, None, None
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            tag, channels, _, _, _, bits = struct.unpack("<HHIIHH", body[:16])
            if tag == 0xFFFE:  # WAVE_FORMAT_EXTENSIBLE: the real tag starts the sub-format GUID
                tag = struct.unpack("<H", body[24:26])[0]
            fmt = (tag, channels, bits)
        elif cid == b"data":
            samples = body
        pos += 8 + size + (size & 1)
    if fmt is None or samples is None:
        raise ValueError(f"{path}: no fmt or data chunk")
    tag, channels, bits = fmt
    if tag == 3 and bits == 32:
        values = array.array("f")
        values.frombytes(samples[: len(samples) // 4 * 4])
    elif tag == 1 and bits in (16, 24):
        width = bits // 8
        scale = float(1 << (bits - 1))
        values = array.array("f", (int.from_bytes(samples[i:i + width], "little", signed=True) / scale
                                   for i in range(0, len(samples) - width + 1, width)))
    else:
        raise ValueError(f"{path}: unsupported format tag {tag}, {bits} bits")
    return channels, values


def window_db(values, channels, channel, start, end):
    first, last = int(start * RATE), int(end * RATE)
    total = 0.0
    count = 0
    for i in range(first, last):
        v = values[i * channels + channel]
        total += v * v
        count += 1
    return 10.0 * math.log10(total / max(count, 1) + 1e-30)


def cut_profile(values, channels, channel, music, spans):
    """Level of one export channel minus the music's (dB), per window inside the spans."""
    cuts = []
    for start, end in spans:
        t = start
        while t + WINDOW <= end + 1e-9:
            cuts.append(window_db(values, channels, channel, t, t + WINDOW) - window_db(music, 2, 0, t, t + WINDOW))
            t += WINDOW
    return cuts


def peak_difference_db(a, b):
    n = min(len(a), len(b))
    if n == 0:
        return float("inf")
    peak = max(abs(a[i] - b[i]) for i in range(n))
    if len(a) != len(b):
        return float("inf")
    return 20.0 * math.log10(peak) if peak > 0 else float("-inf")


def main():
    out, music_path = sys.argv[1], sys.argv[2]
    quiet = "--quiet" in sys.argv
    problems = []
    first = os.path.join(out, "export-1.wav")
    channels, ref = read_float_wav(first)
    music_channels, music = read_float_wav(music_path)
    if channels != 2 or music_channels != 2:
        problems.append(f"export-1 has {channels} channels, the music {music_channels}")

    summary = ""
    if "--no-plugin" not in sys.argv:
        on = cut_profile(ref, channels, 0, music, KEY_ON)
        off = cut_profile(ref, channels, 0, music, KEY_OFF)
        mean_on = sum(on) / len(on)
        worst_off = max(abs(c) for c in off)
        if -mean_on < CUT_MIN_DB:
            problems.append(f"no cut while the key plays (mean {mean_on:+.2f} dB)")
        if worst_off > REST_MAX_DB:
            problems.append(f"cut where the key is silent (up to {worst_off:.2f} dB)")

        own_on = cut_profile(ref, channels, 1, music, KEY_ON)
        own_off = cut_profile(ref, channels, 1, music, KEY_OFF)
        own = sum(own_on + own_off) / len(own_on + own_off)
        own_spread = abs(sum(own_on) / len(own_on) - sum(own_off) / len(own_off))
        if own_spread > STEADY_MAX_DB:
            problems.append(f"the unkeyed ZUV's cut follows the key ({own_spread:.2f} dB)")

    matches = []
    for other in ("export-2.wav", "export-3.wav"):
        path = os.path.join(out, other)
        if not os.path.exists(path):
            continue
        _, values = read_float_wav(path)
        diff = peak_difference_db(ref, values)
        matches.append(f"{other[:-4]} vs export-1 peak diff {diff:.1f} dBFS")
        if diff > MATCH_MAX_DB:
            problems.append(f"{other} differs from export-1 ({diff:.1f} dBFS)")

    if "--no-plugin" not in sys.argv:
        summary = (f"keyed: cut {mean_on:+.2f} dB with key (min {min(on):+.2f}), within {worst_off:.2f} dB without; "
                   f"unkeyed: {own:+.2f} dB, key on/off differ {own_spread:.2f} dB; ")
    summary += "; ".join(matches)
    print(("FAIL: " + "; ".join(problems) + " | " if problems else "ok: ") + summary)
    if not quiet and problems and "--no-plugin" not in sys.argv:
        print("  key-on cuts (dB):", " ".join(f"{c:+.1f}" for c in on))
        print("  key-off cuts (dB):", " ".join(f"{c:+.1f}" for c in off))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
