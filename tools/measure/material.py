"""The measuring material: track and key pairs made from Debian's packages.

Every pair is 10 s of 48 kHz stereo float WAV. The music is MIDI written here
(Standard MIDI File bytes, no library) and played by fluidsynth with the
FluidR3 General MIDI soundfont; the speech is espeak-ng. Everything is fixed
(notes, texts, voices, seeds), so the same packages make the same files; they
are written into a cache folder and made again only when missing.

    speech  a warm pad (track) under spoken sentences with pauses (key)
    drums   a bass and a pad (track) under a kick, snare and hats kit with rests (key)
    lead    a piano (track) under a square-wave lead melody with rests (key)
"""
import shutil
import struct
import subprocess
import tempfile
import warnings
from pathlib import Path

import numpy as np
import scipy.io.wavfile
import scipy.signal

RATE = 48000
SECONDS = 10.0
SOUNDFONT = Path("/usr/share/sounds/sf2/FluidR3_GM.sf2")
# Bumped whenever a pair's notes, texts or levels change, so a cache made by an
# older version is never measured as if it were the new one.
VERSION = 1

PAIRS = ("speech", "drums", "lead")

# --------------------------------------------------------------------------
# Standard MIDI File bytes
# --------------------------------------------------------------------------
TICKS_PER_QUARTER = 480


def vlq(value):
    """A MIDI variable-length quantity: 7 bits a byte, the high bit on all but the last."""
    if value < 0 or value > 0x0FFFFFFF:
        raise ValueError(f"a MIDI delta time must fit in 28 bits: {value}")
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Song:
    """Notes on General MIDI channels, written as a format 0 Standard MIDI File."""

    def __init__(self, bpm=120.0):
        self.bpm = bpm
        self.events = []  # (tick, order, bytes): note-offs sort before note-ons of the same tick

    def beats_to_ticks(self, beats):
        return int(round(beats * TICKS_PER_QUARTER))

    def program(self, channel, program):
        self.events.append((0, 0, bytes([0xC0 | channel, program])))

    def control(self, channel, number, value):
        self.events.append((0, 0, bytes([0xB0 | channel, number, value])))

    def note(self, channel, pitch, start_beat, length_beats, velocity=90):
        on = self.beats_to_ticks(start_beat)
        off = self.beats_to_ticks(start_beat + length_beats)
        self.events.append((on, 2, bytes([0x90 | channel, pitch, velocity])))
        self.events.append((off, 1, bytes([0x80 | channel, pitch, 0])))

    def to_bytes(self, end_beat):
        tempo = int(round(60_000_000 / self.bpm))
        track = bytearray(vlq(0) + b"\xff\x51\x03" + tempo.to_bytes(3, "big"))
        now = 0
        for tick, _, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            track += vlq(tick - now) + data
            now = tick
        end = max(now, self.beats_to_ticks(end_beat))
        track += vlq(end - now) + b"\xff\x2f\x00"
        header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS_PER_QUARTER)
        return header + b"MTrk" + struct.pack(">I", len(track)) + bytes(track)


# --------------------------------------------------------------------------
# The songs (120 bpm: 20 beats are the 10 s)
# --------------------------------------------------------------------------
BEATS = 20
PAD, FINGER_BASS, PIANO, SQUARE_LEAD = 89, 33, 0, 80  # General MIDI programs, from 0
DRUMS = 9
KICK, SNARE, CLOSED_HAT, OPEN_HAT = 36, 38, 42, 46

# A minor, F, C, G, A minor: one chord a bar, voiced over two octaves.
CHORDS = (
    (45, 57, 60, 64, 69, 72),
    (41, 57, 60, 65, 69, 72),
    (48, 55, 60, 64, 67, 72),
    (43, 55, 59, 62, 67, 71),
    (45, 57, 60, 64, 69, 72),
)


def pad_song(song, channel, velocity=80):
    song.program(channel, PAD)
    for bar, chord in enumerate(CHORDS):
        for pitch in chord[1:]:
            song.note(channel, pitch, bar * 4, 4.0, velocity)


def song_speech_track():
    song = Song()
    pad_song(song, 0)
    return song


def song_drums_track():
    song = Song()
    pad_song(song, 1, velocity=64)
    song.program(0, FINGER_BASS)
    rhythm = ((0, 1.5), (1.5, 0.5), (2, 1.0), (3, 0.5), (3.5, 0.5))
    for bar, chord in enumerate(CHORDS):
        root = chord[0] - 12 if chord[0] >= 45 else chord[0]
        for i, (beat, length) in enumerate(rhythm):
            pitch = root + (12 if i == 3 else 0)
            song.note(0, pitch, bar * 4 + beat, length * 0.9, 100)
    return song


def song_drums_key():
    """Kick, snare and hats, with a bar of hats alone, a half bar of rest and a sparse end."""
    song = Song()
    hits = []
    for bar in range(5):
        base = bar * 4
        if bar == 1:  # hats alone in the first half, rest in the second
            hits += [(CLOSED_HAT, base + b * 0.5, 80) for b in range(4)]
            continue
        if bar == 3:  # full groove for three beats, then a rest
            hits += [(KICK, base, 110), (SNARE, base + 1, 100), (KICK, base + 2, 110)]
            hits += [(CLOSED_HAT, base + b * 0.5, 75) for b in range(6)]
            continue
        if bar == 4:  # two kicks and a last snare, then silence
            hits += [(KICK, base, 110), (KICK, base + 1.5, 100), (SNARE, base + 2, 105)]
            continue
        hits += [(KICK, base, 112), (KICK, base + 2, 112), (KICK, base + 2.5, 90)]
        hits += [(SNARE, base + 1, 100), (SNARE, base + 3, 104)]
        hits += [(CLOSED_HAT, base + b * 0.5, 70 + 10 * (b % 2 == 0)) for b in range(7)]
        hits += [(OPEN_HAT, base + 3.5, 80)]
    for pitch, beat, velocity in hits:
        song.note(DRUMS, pitch, beat, 0.25, velocity)
    return song


def song_lead_track():
    """Piano: the chords on each bar's first beat, then an arpeggio through them."""
    song = Song()
    song.program(0, PIANO)
    for bar, chord in enumerate(CHORDS):
        base = bar * 4
        for pitch in chord[:4]:
            song.note(0, pitch, base, 1.9, 78)
        upper = chord[2:] + (chord[2] + 12,)
        for i, pitch in enumerate(upper):
            song.note(0, pitch, base + 2 + i * 0.4, 0.6, 70)
    return song


def song_lead_key():
    """A square lead over the piano's upper notes, phrases with rests between them."""
    song = Song()
    song.program(0, SQUARE_LEAD)
    phrase = (
        (72, 0.0, 0.5), (74, 0.5, 0.5), (76, 1.0, 1.0), (72, 2.0, 0.5), (69, 2.5, 1.0),
        (77, 4.0, 0.5), (76, 4.5, 0.5), (74, 5.0, 1.5),
        (72, 8.0, 0.5), (71, 8.5, 0.5), (72, 9.0, 0.5), (76, 9.5, 1.5), (79, 11.0, 0.75),
        (76, 14.5, 0.5), (74, 15.0, 0.5), (72, 15.5, 0.5), (69, 16.0, 2.0),
    )
    for pitch, beat, length in phrase:
        song.note(0, pitch, beat, length, 96)
    return song


# --------------------------------------------------------------------------
# Rendering
# --------------------------------------------------------------------------
def read_wav(path):
    """A WAV file as float64 (samples, channels) in full-scale units, and its rate."""
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", scipy.io.wavfile.WavFileWarning)
        rate, data = scipy.io.wavfile.read(path)
    if data.dtype.kind == "i":
        data = data / float(np.iinfo(data.dtype).max + 1)
    elif data.dtype.kind == "u":
        data = (data.astype(np.float64) - 128.0) / 128.0
    data = np.asarray(data, dtype=np.float64)
    if data.ndim == 1:
        data = data[:, None]
    return data, rate


def write_wav(path, data):
    scipy.io.wavfile.write(path, RATE, np.asarray(data, dtype=np.float32))


def fit_length(x, samples):
    if len(x) >= samples:
        return x[:samples]
    return np.concatenate([x, np.zeros((samples - len(x), x.shape[1]))])


def render_song(song, work):
    """The song through fluidsynth, with its reverb (no chorus), one core."""
    mid = work / "song.mid"
    wav = work / "song.wav"
    mid.write_bytes(song.to_bytes(BEATS + 1))
    subprocess.run(
        ["fluidsynth", "-n", "-i", "-q", "-r", str(RATE), "-g", "0.5",
         "-o", "synth.chorus.active=0", "-o", "synth.cpu-cores=1",
         "-F", str(wav), "-T", "wav", "-O", "float", str(SOUNDFONT), str(mid)],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    x, rate = read_wav(wav)
    assert rate == RATE, rate
    if x.shape[1] == 1:
        x = np.repeat(x, 2, axis=1)
    # Some of the soundfont's samples carry a large DC offset (the warm pad's
    # is most of its power): cut under 20 Hz, as a mix would.
    x = scipy.signal.sosfiltfilt(scipy.signal.butter(2, 20, "highpass", fs=RATE, output="sos"), x, axis=0)
    return fit_length(x, int(SECONDS * RATE))


# Sentences, each its own phrase, with the pause before it (s), the voice's
# speed (words a minute) and pitch (0..99).
SENTENCES = (
    (0.30, 165, 45, "Good evening, and welcome back to the late show."),
    (0.70, 150, 40, "Tonight we talk about rivers."),
    (1.10, 170, 52, "How they carve their valleys, slowly, over a thousand years."),
    (0.80, 155, 38, "Stay with us."),
)


def room(seed, seconds=0.35):
    """A small room's impulse response: the direct sound and a seeded, decaying noise tail."""
    rng = np.random.default_rng(seed)
    n = int(seconds * RATE)
    t = np.arange(n) / RATE
    tail = rng.standard_normal(n) * np.exp(-6.9 * t / seconds) * 0.06
    tail[: int(0.004 * RATE)] = 0.0  # the first reflection a few ms after the direct sound
    tail = scipy.signal.sosfilt(scipy.signal.butter(2, 6000, fs=RATE, output="sos"), tail)
    tail[0] = 1.0
    return tail


def speak(text, speed, pitch, work):
    wav = work / "phrase.wav"
    subprocess.run(["espeak-ng", "-v", "en-us", "-s", str(speed), "-p", str(pitch), "-w", str(wav), text],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    x, rate = read_wav(wav)
    x = scipy.signal.resample_poly(x[:, 0], RATE, rate)
    return x / np.max(np.abs(x))


def speech_key(work):
    """The sentences with their pauses, as if spoken in a small room into a microphone."""
    pieces = []
    for pause, speed, pitch, text in SENTENCES:
        pieces += [np.zeros(int(pause * RATE)), speak(text, speed, pitch, work)]
    dry = np.concatenate(pieces)
    # The microphone's low cut and the room.
    dry = scipy.signal.sosfilt(scipy.signal.butter(2, 80, "highpass", fs=RATE, output="sos"), dry)
    wet = scipy.signal.fftconvolve(dry, room(seed=7))[: len(dry)]
    x = fit_length(np.repeat(wet[:, None], 2, axis=1), int(SECONDS * RATE))
    # Fade the last phrase out if it runs over the end.
    fade = int(0.05 * RATE)
    x[-fade:] *= np.linspace(1.0, 0.0, fade)[:, None]
    return x


def normalise(x, peak_db):
    return x * (10 ** (peak_db / 20) / np.max(np.abs(x)))


MAKERS = {
    "speech": (lambda w: render_song(song_speech_track(), w), speech_key),
    "drums": (lambda w: render_song(song_drums_track(), w), lambda w: render_song(song_drums_key(), w)),
    "lead": (lambda w: render_song(song_lead_track(), w), lambda w: render_song(song_lead_key(), w)),
}


def folder(cache):
    return Path(cache) / f"material-{VERSION}"


def pair_files(cache, name):
    """(track, key) paths of a pair, made first if missing."""
    if name not in MAKERS:
        raise ValueError(f"no pair named {name!r} (there are: {', '.join(PAIRS)})")
    out = folder(cache)
    track, key = out / f"{name}-track.wav", out / f"{name}-key.wav"
    if track.exists() and key.exists():
        return track, key
    for tool in ("fluidsynth", "espeak-ng"):
        if shutil.which(tool) is None:
            raise RuntimeError(f"{tool} is missing (scripts/setup.sh installs it)")
    if not SOUNDFONT.exists():
        raise RuntimeError(f"{SOUNDFONT} is missing (Debian: fluid-soundfont-gm)")
    out.mkdir(parents=True, exist_ok=True)
    make_track, make_key = MAKERS[name]
    with tempfile.TemporaryDirectory() as tmp:
        work = Path(tmp)
        # Tracks sit at a mix's level, keys a little hotter, as a sidechain usually is.
        t = normalise(make_track(work), -6.0)
        k = normalise(make_key(work), -3.0)
        # Written under a temporary name first: a stopped run leaves no half pair.
        write_wav(work / "t.wav", t)
        write_wav(work / "k.wav", k)
        shutil.move(work / "t.wav", track)
        shutil.move(work / "k.wav", key)
    return track, key
