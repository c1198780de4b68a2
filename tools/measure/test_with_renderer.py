"""The tool on a built zuv-render (ZUV_RENDER names it; skipped without it)."""
import os
import tempfile
import unittest
from pathlib import Path

import material
import measure
from test_measure import noise_track, tone_bursts

RENDERER = os.environ.get("ZUV_RENDER")


@unittest.skipUnless(RENDERER, "ZUV_RENDER names no zuv-render")
class ThroughTheRenderer(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not Path(RENDERER).is_file():
            raise AssertionError(f"ZUV_RENDER names no file: {RENDERER}")
        cls.folder = tempfile.TemporaryDirectory()
        work = Path(cls.folder.name)
        material.write_wav(work / "track.wav", noise_track())
        material.write_wav(work / "key.wav", tone_bursts())
        cls.pair = measure.Pair("test", work / "track.wav", work / "key.wav")
        cls.work = work

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_every_engine_at_amount_0_leaves_the_track_and_cuts_more_as_the_amount_grows(self):
        for engine in ("Shape", "Level", "Focus"):
            with self.subTest(engine=engine):
                measured = measure.Measured(measure.Zuv(RENDERER, engine, self.pair, self.work), self.pair)
                unity = measured.at(0.0)[0]
                self.assertAlmostEqual(unity.clearance, 0.0, places=3)
                self.assertAlmostEqual(unity.cost, 0.0, places=3)
                clearances = [measured.at(d)[0].clearance for d in (0.0, 0.25, 0.5, 1.0)]
                self.assertEqual(clearances, sorted(clearances))
                self.assertGreater(clearances[-1], 3.0)
                found = measured.find(3.0, "track")
                self.assertTrue(found.reached)
                self.assertLessEqual(abs(measured.at(found.depth)[0].clearance - 3.0), 0.1)

    def test_the_focus_engine_at_10_db_clearance_costs_at_most_half_of_the_multiband_model(self):
        # On the drum pair, made from Debian's soundfont (cached like the tool's own runs).
        pair = measure.Pair.of_material("drums", measure.DEFAULT_CACHE)
        found = {}
        for processor in (measure.Zuv(RENDERER, "Focus", pair, self.work), measure.Model(pair)):
            measured = measure.Measured(processor, pair)
            at = measured.find(10.0, "track")
            self.assertTrue(at.reached, processor.name)
            found[processor.name] = measured.at(at.depth)[0].cost
        print(f"drums at 10 dB clearance: cost {found['Focus']:.2f} dB, multiband model {found[measure.MODEL]:.2f} dB")
        self.assertLess(found["Focus"], found[measure.MODEL])
        self.assertLessEqual(found["Focus"], 0.5 * found[measure.MODEL])

    def test_an_engine_the_renderer_does_not_know_is_an_error_that_says_so(self):
        zuv = measure.Zuv(RENDERER, "NoSuchEngine", self.pair, self.work)
        with self.assertRaisesRegex(RuntimeError, "NoSuchEngine"):
            zuv.render(0.5)


if __name__ == "__main__":
    unittest.main()
