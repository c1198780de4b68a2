"""The measuring tool's own tests: /usr/bin/python3 -m unittest discover tools/measure"""
import math
import unittest

import numpy as np
import scipy.signal

import material
import measure
import metrics
import multiband
import search

RATE = 48000


def sine(frequency, amplitude=1.0, seconds=1.0, rate=RATE):
    t = np.arange(int(seconds * rate)) / rate
    return amplitude * np.sin(2 * np.pi * frequency * t)


def band_centre(band):
    edges = metrics.band_edges()
    return math.sqrt(edges[band] * edges[band + 1])


def noise_track(seconds=3.0, seed=3):
    """Stereo noise tilted like music, about -20 dBFS."""
    rng = np.random.default_rng(seed)
    x = rng.standard_normal((int(seconds * RATE), 2))
    x = scipy.signal.sosfilt(scipy.signal.butter(1, 500, fs=RATE, output="sos"), x, axis=0) + 0.05 * x
    return x * (0.1 / np.sqrt(np.mean(x**2)))


def burst_gate(seconds=3.0, on=0.5):
    """1 while the test key plays: every other half second, from the first half second on."""
    t = np.arange(int(seconds * RATE)) / RATE
    return (np.floor(t / on) % 2 == 1).astype(float)


def tone_bursts(seconds=3.0, frequency=1000.0):
    """A 1 kHz tone switched on and off every half second, both channels."""
    t = np.arange(int(seconds * RATE)) / RATE
    gate = scipy.signal.sosfiltfilt(scipy.signal.butter(1, 200, fs=RATE, output="sos"), burst_gate(seconds))
    x = 0.5 * np.sin(2 * np.pi * frequency * t) * gate
    return np.repeat(x[:, None], 2, axis=1)


class BandLevels(unittest.TestCase):
    def test_the_bands_are_geometric_from_20_hz_to_20_khz(self):
        edges = metrics.band_edges()
        self.assertEqual(len(edges), 33)
        self.assertAlmostEqual(edges[0], 20.0)
        self.assertAlmostEqual(edges[-1], 20000.0)
        ratios = edges[1:] / edges[:-1]
        np.testing.assert_allclose(ratios, 1000 ** (1 / 32), rtol=1e-12)

    def test_a_full_scale_sine_reads_0_db_in_its_band_and_far_less_elsewhere(self):
        for band in (18, 24, 30):  # bands wide enough for the window's main lobe
            levels = metrics.band_levels(sine(band_centre(band)), RATE)
            np.testing.assert_allclose(levels[:, band], 0.0, atol=0.05)
            others = np.delete(levels, band, axis=1)
            self.assertLess(others.max(), -40.0, f"band {band}")

    def test_a_sine_reads_its_amplitude_in_db(self):
        levels = metrics.band_levels(sine(band_centre(22), amplitude=0.1), RATE)
        np.testing.assert_allclose(levels[:, 22], -20.0, atol=0.05)

    def test_the_channels_are_averaged_in_power(self):
        s = sine(band_centre(18), amplitude=0.5)
        both = metrics.band_levels(np.c_[s, s], RATE)
        left = metrics.band_levels(np.c_[s, 0 * s], RATE)
        np.testing.assert_allclose(both[:, 18], 20 * np.log10(0.5), atol=0.05)
        np.testing.assert_allclose(left[:, 18], both[:, 18] - 10 * np.log10(2), atol=1e-9)

    def test_frames_hop_512_within_the_signal(self):
        levels = metrics.band_levels(np.zeros(2048 + 3 * 512 + 100), RATE)
        self.assertEqual(levels.shape, (4, 32))

    def test_bands_without_a_bin_read_silent(self):
        band = metrics.bin_bands(RATE)
        empty = [b for b in range(32) if not (band == b).any()]
        self.assertTrue(empty and max(empty) < 8, empty)  # only the lowest are narrower than a bin
        levels = metrics.band_levels(noise_track(1.0), RATE)
        self.assertTrue((levels[:, empty] < -150).all())


class Cells(unittest.TestCase):
    def test_needed_and_absent_cells_follow_the_key_and_the_track(self):
        key = np.full((2, 32), -200.0)
        key[0, :6] = [-10.0, -29.9, -30.1, -50.1, -49.9, -10.0]  # loudest -10 dB
        key[1, :3] = [-71.0, -75.0, -80.0]  # a silent frame: its loudest is under -70 dB
        ref = np.full((2, 32), -30.0)
        ref[0, 5] = -61.0  # the track is too quiet here to count
        needed, absent = metrics.cells(key, ref)
        self.assertEqual(needed[0, :6].tolist(), [True, True, False, False, False, False])
        self.assertEqual(absent[0, :6].tolist(), [False, False, False, True, False, False])
        self.assertFalse(needed[0, 6:].any())
        self.assertTrue(absent[0, 6:].all())  # a silent band of a playing key is absent
        self.assertFalse(needed[1].any())
        self.assertTrue(absent[1].all())

    def test_clearance_and_cost_are_the_mean_cut_over_their_cells(self):
        key = np.full((1, 32), -200.0)
        key[0, 0] = -10.0
        ref = np.full((1, 32), -20.0)
        out = ref.copy()
        out[0, 0] = -26.0
        out[0, 1:] = -21.0
        out[0, 1] = -31.0
        clearance, cost = metrics.clearance_and_cost(key, ref, out)
        self.assertAlmostEqual(clearance, 6.0)
        self.assertAlmostEqual(cost, (11.0 + 30 * 1.0) / 31)


class Figures(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.track = noise_track()
        cls.key = tone_bursts()
        cls.reference = metrics.Reference(cls.track, cls.key, RATE)

    def test_the_cells_of_the_test_signals_are_many(self):
        needed, absent = metrics.cells(self.reference.key_db, self.reference.ref_db)
        self.assertGreater(needed.sum(), 100)
        self.assertGreater(absent.sum(), 1000)

    def test_a_processor_that_does_nothing_costs_nothing(self):
        f = self.reference.figures(self.track.copy())
        self.assertEqual((f.clearance, f.cost, f.step), (0.0, 0.0, 0.0))
        self.assertAlmostEqual(f.loudness, 0.0, places=9)

    def test_a_processor_that_cuts_everything_6_db_clears_and_costs_6_db(self):
        f = self.reference.figures(self.track * 10 ** (-6 / 20))
        self.assertAlmostEqual(f.clearance, 6.0, places=6)
        self.assertAlmostEqual(f.cost, 6.0, places=6)
        self.assertAlmostEqual(f.loudness, -6.0, places=6)
        self.assertAlmostEqual(f.step, 0.0, places=6)

    def test_a_cut_where_the_key_plays_clears_more_than_it_costs(self):
        # The track's band of the key's tone, taken out while the key plays.
        band = scipy.signal.sosfiltfilt(scipy.signal.butter(4, [800, 1250], "bandpass", fs=RATE, output="sos"),
                                        self.track, axis=0)
        playing = burst_gate()[:, None]
        f = self.reference.figures(self.track - band * playing)
        self.assertGreater(f.clearance, 4.0)
        self.assertLess(f.cost, 0.5)


class GainStep(unittest.TestCase):
    def test_a_6_db_jump_at_a_window_edge_is_a_6_db_step(self):
        x = noise_track(1.0)
        out = x.copy()
        out[480 * 40:] *= 0.5
        self.assertAlmostEqual(metrics.largest_step(x, out, RATE), 20 * np.log10(2), places=9)

    def test_a_jump_inside_a_window_is_spread_over_two_steps(self):
        x = noise_track(1.0)
        out = x.copy()
        out[480 * 40 + 240:] *= 0.5
        step = metrics.largest_step(x, out, RATE)
        self.assertGreater(step, 2.0)
        self.assertLess(step, 5.0)

    def test_windows_where_the_reference_is_silent_do_not_count(self):
        x = noise_track(1.0)
        x[480 * 40:480 * 60] *= 1e-4  # -80 dB: under the floor
        out = x.copy()
        out[480 * 40:480 * 60] = 0.0  # a silent output there would be a -120 dB jump
        self.assertEqual(metrics.largest_step(x, out, RATE), 0.0)


class Loudness(unittest.TestCase):
    def test_k_weighting_at_48_khz_is_the_standards(self):
        sos = metrics.k_weighting(48000)
        np.testing.assert_allclose(sos[0], [1.53512485958697, -2.69169618940638, 1.19839281085285,
                                            1.0, -1.69065929318241, 0.73248077421585], atol=1e-10)
        np.testing.assert_allclose(sos[1], [1.0, -2.0, 1.0, 1.0, -1.99004745483398, 0.99007225036621],
                                   atol=1e-10)

    def test_a_full_scale_1_khz_sine_in_one_channel_reads_minus_3_lkfs(self):
        s = sine(997.0, seconds=3.0)
        self.assertAlmostEqual(metrics.integrated_loudness(np.c_[s, 0 * s], RATE), -3.01, delta=0.02)

    def test_silence_and_what_is_far_quieter_are_gated_out(self):
        # Only the few 400 ms blocks across a change are between the two.
        loud = sine(997.0, amplitude=0.1, seconds=4.0)
        alone = metrics.integrated_loudness(loud, RATE)
        self.assertAlmostEqual(alone, -23.01, delta=0.02)
        for other in (np.zeros(6 * RATE), sine(997.0, amplitude=0.01, seconds=6.0)):
            mixed = np.concatenate([loud, other, loud])
            self.assertAlmostEqual(metrics.integrated_loudness(mixed, RATE), alone, delta=0.3)


def magnitude_db(impulse_response):
    spectrum = np.fft.rfft(impulse_response)
    freqs = np.fft.rfftfreq(len(impulse_response), 1 / RATE)
    return freqs, 20 * np.log10(np.abs(spectrum) + 1e-300)


class Multiband(unittest.TestCase):
    def impulse(self, n=1 << 16):
        x = np.zeros((n, 1))
        x[0] = 1.0
        return x

    def test_the_bands_at_unity_sum_flat(self):
        bands = multiband.Crossover(RATE).split(self.impulse())
        self.assertEqual(bands.shape[0], 8)
        freqs, db = magnitude_db(bands.sum(axis=0)[:, 0])
        audible = (freqs >= 20) & (freqs <= 20000)
        self.assertLess(np.abs(db[audible]).max(), 0.1)

    def test_without_the_allpasses_the_sum_would_not_be_flat(self):
        crossover = multiband.Crossover(RATE)
        crossover.allpasses = [np.array([[1.0, 0, 0, 1.0, 0, 0]])] * len(crossover.allpasses)
        freqs, db = magnitude_db(crossover.split(self.impulse()).sum(axis=0)[:, 0])
        audible = (freqs >= 20) & (freqs <= 20000)
        self.assertGreater(np.abs(db[audible]).max(), 1.0)

    def test_a_crossover_is_linkwitz_riley(self):
        bands = multiband.Crossover(RATE, (1000.0,)).split(self.impulse())
        freqs, low = magnitude_db(bands[0, :, 0])
        _, high = magnitude_db(bands[1, :, 0])
        at = np.argmin(np.abs(freqs - 1000.0))
        self.assertAlmostEqual(low[at], -6.02, delta=0.05)
        self.assertAlmostEqual(high[at], -6.02, delta=0.05)
        octave_up, octave_down = np.argmin(np.abs(freqs - 2000.0)), np.argmin(np.abs(freqs - 500.0))
        self.assertAlmostEqual(low[octave_up], 20 * np.log10(1 / 17), delta=0.2)  # 24 dB an octave, far out
        self.assertAlmostEqual(high[octave_down], 20 * np.log10(1 / 17), delta=0.2)

    def test_the_unity_path_is_the_sum_of_the_bands(self):
        track, key = noise_track(1.0), tone_bursts(1.0)
        ducker = multiband.Ducker(track, key, RATE)
        unity = ducker.render(multiband.UNITY_THRESHOLD)
        np.testing.assert_allclose(unity, ducker.track_bands.sum(axis=0))
        np.testing.assert_allclose(ducker.render(50.0), unity, atol=1e-12)  # nothing reaches +50 dB

    def test_a_key_in_one_band_ducks_that_band_by_the_ratio(self):
        frequency = math.sqrt(632 * 1587)  # the middle of band 4
        seconds, on, off = 1.0, 0.2, 0.6
        t = np.arange(int(seconds * RATE)) / RATE
        key = 0.5 * np.sin(2 * np.pi * frequency * t) * ((t >= on) & (t < off))
        ducker = multiband.Ducker(noise_track(seconds), np.c_[key, key], RATE)
        level = ducker.key_level[4, int((off - 0.05) * RATE) // multiband.CONTROL_STEP]
        # The band's two LR4 skirts meet 1.3 dB under its middle each.
        self.assertAlmostEqual(level, 20 * np.log10(0.5 / math.sqrt(2) * (1 / (1 + (632 / frequency) ** 4))
                                                    * (1 / (1 + (frequency / 1587) ** 4))), delta=0.1)
        threshold = level - 10.0
        reduction = -20 * np.log10(ducker.gains(threshold))
        full = 10.0 * (1 - 1 / multiband.RATIO)
        at = lambda s: int(s * RATE)  # noqa: E731
        self.assertAlmostEqual(reduction[4, at(off) - 100], full, delta=0.05)
        self.assertLess(np.delete(reduction, 4, axis=0).max(), 0.01)  # its neighbours stay under the threshold
        self.assertEqual(reduction[4, : at(on)].max(), 0.0)  # nothing looks ahead
        # A fast attack and a slow release.
        self.assertGreater(reduction[4, at(on + 0.040)], 0.95 * full)
        self.assertGreater(reduction[4, at(off + 0.040)], 0.5 * full)
        self.assertLess(reduction[4, at(off + 0.300)], 0.05 * full)


class Bisection(unittest.TestCase):
    def test_it_finds_a_monotonic_target(self):
        seen = []

        def figure(d):
            seen.append(d)
            return 15.0 * d * d

        found = search.bisect(figure, 6.0)
        self.assertTrue(found.reached)
        self.assertLessEqual(abs(found.value - 6.0), 0.1)
        self.assertAlmostEqual(found.depth, math.sqrt(6 / 15), delta=0.01)
        self.assertEqual(found.steps, len(seen))
        self.assertLess(found.steps, 15)

    def test_a_target_beyond_the_most_is_not_reached(self):
        found = search.bisect(lambda d: 8.0 * d, 10.0)
        self.assertFalse(found.reached)
        self.assertEqual((found.depth, found.value, found.steps), (1.0, 8.0, 1))

    def test_a_target_just_at_the_most_is_reached_there(self):
        found = search.bisect(lambda d: 10.05 * d, 10.0)
        self.assertTrue(found.reached)
        self.assertEqual(found.depth, 1.0)

    def test_a_figure_that_jumps_over_the_target_gives_the_closest_seen(self):
        found = search.bisect(lambda d: 0.0 if d < 0.3 else 12.0, 6.0, most_steps=10)
        self.assertFalse(found.reached)
        self.assertEqual(found.steps, 10)
        self.assertIn(found.value, (0.0, 12.0))


class TheModelSearched(unittest.TestCase):
    def test_the_model_is_bisected_to_a_clearance(self):
        track, key = noise_track(), tone_bursts()

        class Pair:
            name = "test"
            rate = RATE
            against_track = metrics.Reference(track, key, RATE)

        Pair.track, Pair.key = track, key
        measured = measure.Measured(measure.Model(Pair), Pair)
        for against, which in (("track", 0), ("unity", 1)):
            found = measured.find(6.0, against)
            self.assertTrue(found.reached)
            figures = measured.at(found.depth)
            self.assertLessEqual(abs(figures[which].clearance - 6.0), 0.1)
            self.assertGreater(figures[which].cost, 0.0)
            self.assertLess(figures[which].cost, 3.0)
            self.assertLess(figures[which].loudness, 0.0)


class MidiFile(unittest.TestCase):
    def test_variable_length_quantities(self):
        cases = {0: "00", 0x40: "40", 0x7F: "7f", 0x80: "8100", 0x2000: "c000", 0x3FFF: "ff7f",
                 0x4000: "818000", 0x1FFFFF: "ffff7f", 0x200000: "81808000", 0x0FFFFFFF: "ffffff7f"}
        for value, text in cases.items():
            self.assertEqual(material.vlq(value).hex(), text, hex(value))
        with self.assertRaises(ValueError):
            material.vlq(0x10000000)

    def test_a_song_is_a_format_0_file_with_its_notes_in_order(self):
        song = material.Song(bpm=120)
        song.program(0, 5)
        song.note(0, 60, 0.0, 1.0, 100)
        song.note(0, 62, 1.0, 1.0, 90)  # starts where the first ends: its note-off comes first
        data = song.to_bytes(end_beat=4)
        self.assertEqual(data[:14].hex(), "4d546864" "00000006" "0000" "0001" "01e0")
        self.assertEqual(data[14:18], b"MTrk")
        length = int.from_bytes(data[18:22], "big")
        self.assertEqual(len(data), 22 + length)
        body = data[22:].hex()
        expected = ("00ff510307a120"  # 500000 us a quarter
                    "00c005" "00903c64" "8360803c00" "00903e5a" "8360803e00"
                    "8740ff2f00")  # two quarters later, the end (4 beats)
        self.assertEqual(body, expected)


if __name__ == "__main__":
    unittest.main()
