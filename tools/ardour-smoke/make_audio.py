#!/usr/bin/env python3
"""Test audio for the Ardour smoke run (python3 standard library only).

music.wav  stereo, steady: three sines and a little noise, the same all along
           and the same in both channels, so any change in level over time is
           the cut and nothing else, and either channel is a reference.
key.wav    stereo keying signal: kick-like hits (a falling 110->45 Hz sine with a
           fast decay) every 250 ms in two bursts, 1.0-2.0 s and 3.0-4.5 s, silence
           elsewhere.

Both are 6 s, 48 kHz, 24-bit PCM.
"""
import math
import random
import struct
import sys
import wave

RATE = 48000
SECONDS = 6.0
KEY_BURSTS = [(1.0, 2.0), (3.0, 4.5)]
KICK_EVERY = 0.25


def write_wav(path, left, right):
    frames = bytearray()
    for l, r in zip(left, right):
        for v in (l, r):
            i = max(-8388607, min(8388607, int(round(v * 8388607.0))))
            frames += struct.pack("<i", i)[:3]
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(3)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def music():
    rng = random.Random(1234)
    n = int(RATE * SECONDS)
    left, right = [], []
    for i in range(n):
        t = i / RATE
        tone = 0.12 * math.sin(2 * math.pi * 220.0 * t) + 0.10 * math.sin(2 * math.pi * 1000.0 * t) \
            + 0.06 * math.sin(2 * math.pi * 4000.0 * t)
        v = tone + 0.02 * (rng.random() * 2 - 1)
        left.append(v)
        right.append(v)
    return left, right


def key():
    n = int(RATE * SECONDS)
    out = [0.0] * n
    for start, end in KEY_BURSTS:
        t0 = start
        while t0 < end - 1e-9:
            first = int(round(t0 * RATE))
            phase = 0.0
            for k in range(int(0.2 * RATE)):
                idx = first + k
                if idx >= n:
                    break
                tk = k / RATE
                freq = 45.0 + 65.0 * math.exp(-tk / 0.03)
                phase += 2 * math.pi * freq / RATE
                out[idx] += 0.8 * math.exp(-tk / 0.06) * math.sin(phase)
            t0 += KICK_EVERY
    return out, list(out)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    write_wav(folder + "/music.wav", *music())
    write_wav(folder + "/key.wav", *key())


if __name__ == "__main__":
    main()
