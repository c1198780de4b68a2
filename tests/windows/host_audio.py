#!/usr/bin/env python3
"""Audio for the Windows host tests, made and measured on the build machine.

host_audio.py make FOLDER   writes track.wav (200 Hz, 1 kHz and 6 kHz tones)
                            and sidechain.wav (the 1 kHz tone), 2 s, 48 kHz stereo
host_audio.py check FOLDER  compares with the track: keyed.wav (through ZUV
                            with the sidechain) must lose the 1 kHz tone and
                            keep the other two; open.wav (sidechain bus off,
                            ZUV listens to the track itself) loses all three
"""
import array
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 48000
LENGTH = 2 * RATE
TONES = (200.0, 1000.0, 6000.0)
KEY = 1000.0


def write_pcm16(path, samples):
    frames = array.array("h")
    for x in samples:
        v = max(-32767, min(32767, int(round(x * 32767))))
        frames.extend((v, v))
    with wave.open(str(path), "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames.tobytes())


def read_first_channel(path):
    """First channel of a WAV written by zuv-host (32-bit float, or 16-bit PCM)."""
    data = Path(path).read_bytes()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise SystemExit(f"{path}: not a WAV file")
    pos, fmt, body = 12, None, None
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        chunk = data[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            fmt = struct.unpack("<HHIIHH", chunk[:16])
        elif cid == b"data":
            body = chunk
        pos += 8 + size + (size & 1)
    if fmt is None or body is None:
        raise SystemExit(f"{path}: no fmt or data chunk")
    channels, bits = fmt[1], fmt[5]
    if bits == 32:
        values = array.array("f", body[: len(body) // 4 * 4])
    elif bits == 16:
        values = [v / 32768.0 for v in array.array("h", body[: len(body) // 2 * 2])]
    else:
        raise SystemExit(f"{path}: {bits}-bit samples not expected")
    return list(values[0::channels]), fmt[2]


def amplitude(samples, frequency, rate):
    """Goertzel amplitude of one frequency over the whole window."""
    n = len(samples)
    k = 2.0 * math.cos(2.0 * math.pi * frequency / rate)
    s1 = s2 = 0.0
    for x in samples:
        s1, s2 = x + k * s1 - s2, s1
    power = s1 * s1 + s2 * s2 - k * s1 * s2
    return 2.0 * math.sqrt(max(power, 0.0)) / n


def make(folder):
    folder.mkdir(parents=True, exist_ok=True)
    track = [sum(0.2 * math.sin(2 * math.pi * f * i / RATE) for f in TONES) for i in range(LENGTH)]
    key = [0.25 * math.sin(2 * math.pi * KEY * i / RATE) for i in range(LENGTH)]
    write_pcm16(folder / "track.wav", track)
    write_pcm16(folder / "sidechain.wav", key)
    print(f"wrote {folder / 'track.wav'} and {folder / 'sidechain.wav'}")


def check(folder):
    track, _ = read_first_channel(folder / "track.wav")
    keyed, rate = read_first_channel(folder / "keyed.wav")
    open_, rate_open = read_first_channel(folder / "open.wav")
    if rate != RATE or rate_open != RATE or len(keyed) != LENGTH or len(open_) != LENGTH:
        raise SystemExit(f"unexpected output: {len(keyed)} and {len(open_)} samples at {rate} and {rate_open} Hz")
    if not all(math.isfinite(x) for x in keyed + open_):
        raise SystemExit("the output holds non-finite samples")
    # The last second, where the cut has settled; 48000 samples hold whole
    # periods of every tone.
    window = slice(RATE, 2 * RATE)
    keyed_db, open_db = {}, {}
    print(f"{'tone':>8} {'track':>8} {'keyed':>8} {'open':>8} {'keyed':>9} {'open':>9}")
    for f in TONES:
        t = amplitude(track[window], f, RATE)
        a, b = amplitude(keyed[window], f, RATE), amplitude(open_[window], f, RATE)
        keyed_db[f] = 20 * math.log10(max(a, 1e-9) / t)
        open_db[f] = 20 * math.log10(max(b, 1e-9) / t)
        print(f"{f:>5.0f} Hz {t:>8.4f} {a:>8.4f} {b:>8.4f} {keyed_db[f]:>6.1f} dB {open_db[f]:>6.1f} dB")
    failures = []
    if keyed_db[KEY] > -6.0:
        failures.append("keyed: the sidechain's tone is not cut by 6 dB")
    for f in TONES:
        if f != KEY and keyed_db[f] < -2.0:
            failures.append(f"keyed: the {f:.0f} Hz tone, which the sidechain does not play, lost more than 2 dB")
        if open_db[f] > -6.0:
            failures.append(f"open: the {f:.0f} Hz tone is not cut by 6 dB though the track keys itself")
    if failures:
        raise SystemExit("\n".join(failures))
    print("keyed: the sidechain's tone is cut, the others are kept; open: the track keys itself")


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("make", "check"):
        raise SystemExit(__doc__)
    (make if sys.argv[1] == "make" else check)(Path(sys.argv[2]))
