// Theme, fonts, grain, shadows and the image helpers.
#include <gtest/gtest.h>

#include "KitTestSupport.h"
#include "gui/Grain.h"
#include "gui/Knob.h"
#include "gui/LookAndFeel.h"
#include "gui/Shadows.h"
#include "gui/Typography.h"

using namespace zo::gui;

// Checks the drawing helpers by painting into small transparent images and reading single pixels
// back, and checks the theme, font and menu size rules by value. No fixture is shared: each test
// creates the caches, shadows and look-and-feel objects it needs. In the three-slice and shadow
// tests the Graphics object sits in a block of its own, so its drawing is finished before the
// image is used. Many sample points lie close to an expected edge, so a changed offset or cap
// width shows up as a wrong pixel.
TEST (Theme, ShadowsDeriveFromTheShadowColourAndTransparentTextColoursFallBack)
{
    Theme theme;
    // The three colours are black at different strengths: 0x99 is an alpha of 0.6, 0x73 about 0.45
    // and 0x4c about 0.3.
    EXPECT_EQ (theme.shadowKnob.colour.getARGB(), 0x99000000u);
    EXPECT_EQ (theme.shadowKnobNear.colour.getARGB(), 0x73000000u);
    EXPECT_EQ (theme.shadowChip.colour.getARGB(), 0x4c000000u);
    EXPECT_EQ (theme.shadowTooltip.radius, 24);
    EXPECT_EQ (theme.shadowTooltip.offsetY, 10);
    EXPECT_EQ (theme.valueColour(), juce::Colour (0xfff2c79a));
    // Only the alpha is zero; the RGB part is still that of the default. The fallback to the text
    // colour therefore has to go by alpha.
    theme.valueText = juce::Colour (0x00f2c79a);
    theme.titleText = juce::Colours::transparentWhite;
    EXPECT_EQ (theme.valueColour(), theme.text);
    EXPECT_EQ (theme.titleColour(), theme.text);

    // A copy shares the value typeface.
    theme.valueTypeface = TypefaceCache().textTypeface();
    const Theme copy = theme;
    EXPECT_EQ (copy.valueTypeface.get(), theme.valueTypeface.get());
}

TEST (Typography, EmbeddedFacesFillBothSlotsAndNoFilesGiveTheDefaultFont)
{
    TypefaceCache embedded;
    ASSERT_NE (embedded.labelTypeface(), nullptr);
    ASSERT_NE (embedded.textTypeface(), nullptr);
    EXPECT_EQ (embedded.labelFont (14.0f).getTypefaceName(), "Hanken Grotesk");
    EXPECT_EQ (embedded.textFont (11.5f).getTypefaceName(), "Inter");
    EXPECT_FLOAT_EQ (embedded.textFont (11.5f).getHeight(), 11.5f);

    // An empty list is not the same as no argument: the default constructor takes the embedded
    // files, this one has nothing to load. The slots stay null, yet labelFont must still return a
    // usable font.
    TypefaceCache none (std::vector<EmbeddedFile> {});
    EXPECT_EQ (none.labelTypeface(), nullptr);
    EXPECT_EQ (none.textTypeface(), nullptr);
    const auto fallback = none.labelFont (13.0f);
    // Compared with what JUCE itself returns, as the name of the default font can differ between
    // platforms.
    EXPECT_EQ (fallback.getTypefaceName(), juce::Font (13.0f).getTypefaceName());
    EXPECT_EQ (fallback.getTypefaceStyle(), "Regular");
}

TEST (Typography, SlotsPreferTheFirstKeyThatMatchesAFontFile)
{
    const auto files = embeddedFiles();
    auto inter = std::find_if (files.begin(), files.end(), [] (auto& f) { return f.fileName == "InterRegular.ttf"; });
    ASSERT_NE (inter, files.end());
    // Both entries hold the same valid Inter data, so the file name has to decide. Neither name
    // contains "Inter": the hit comes from "CoFoSans", ignoring case in both the name and the
    // extension.
    std::vector<EmbeddedFile> renamed { { "notes.txt", inter->data, inter->size },
                                        { "cofosans-Regular.TTF", inter->data, inter->size } };
    EXPECT_NE (TypefaceCache::pick (renamed, { "CoFoSans", "Inter" }), nullptr);
    EXPECT_EQ (TypefaceCache::pick (renamed, { "notes" }), nullptr); // not a .ttf
}

TEST (Grain, NothingWithoutAmountAndTheSameNoiseForTheSameSeed)
{
    juce::Image target (juce::Image::ARGB, 40, 30, true);
    juce::Graphics g (target);
    GrainCache cache;
    // An amount of 0 must not even build the noise image, so the cache stays empty until the draw
    // at the end of the test.
    cache.draw (g, { 0, 0, 40, 30 }, 0.0f, GrainCache::shellSeed);
    EXPECT_FALSE (cache.cachedImage().isValid());

    const auto a = GrainCache::generate (64, 48, 0.2f, GrainCache::shellSeed);
    const auto b = GrainCache::generate (64, 48, 0.2f, GrainCache::shellSeed);
    const auto c = GrainCache::generate (64, 48, 0.2f, GrainCache::headerSeed);
    int same = 0, differs = 0, maxAlpha = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const auto pa = a.getPixelAt (x, y);
            // Each comparison adds 0 or 1, so both sums are pixel counts.
            same += pa == b.getPixelAt (x, y);
            differs += pa != c.getPixelAt (x, y);
            maxAlpha = juce::jmax (maxAlpha, (int) pa.getAlpha());
            // Pixels are white or black.
            EXPECT_TRUE (pa.getAlpha() == 0 || pa.getRed() == 255 || pa.getRed() == 0);
        }
    EXPECT_EQ (same, 64 * 48);
    // Two seeds can agree on some pixels by chance, so it is enough that more than 1536 of the
    // 3072 differ.
    EXPECT_GT (differs, 64 * 48 / 2);
    EXPECT_GT (maxAlpha, 10);
    // The amount sets the ceiling for a pixel's alpha: 0.2 * 255 = 51.
    EXPECT_LE (maxAlpha, juce::roundToInt (0.2f * 255.0f));

    cache.draw (g, { 0, 0, 40, 30 }, 0.1f, GrainCache::shellSeed);
    EXPECT_EQ (cache.cachedImage().getWidth(), 40);
}

TEST (LookAndFeel, ValueArcStartsAtTheLowEndOrAtTwelveOClockForABipolarKnob)
{
    LookAndFeel laf ({});
    const float start = 1.25f * juce::MathConstants<float>::pi, end = 2.75f * juce::MathConstants<float>::pi;
    // 100 x 100 area: centre (50, 50), radius 100 / 2 - 6 - 4 = 40.
    const auto lit = [&] (bool bipolar, float proportion, float angle) {
        Knob::SilentSlider slider;
        slider.bipolar = bipolar;
        juce::Image image (juce::Image::ARGB, 100, 100, true);
        juce::Graphics g (image);
        laf.drawRotarySlider (g, 0, 0, 100, 100, proportion, start, end, slider);
        const auto pixel = image.getPixelAt (juce::roundToInt (50.0f + 40.0f * std::sin (angle)),
                                             juce::roundToInt (50.0f - 40.0f * std::cos (angle)));
        return pixel.getAlpha() > 200;
    };
    const float nineOClock = 1.5f * juce::MathConstants<float>::pi, threeOClock = 2.5f * juce::MathConstants<float>::pi;
    // From the low end, 0.5 lights 1.25 pi to 2 pi, which takes in nine o'clock at 1.5 pi.
    EXPECT_TRUE (lit (false, 0.5f, nineOClock));
    EXPECT_FALSE (lit (true, 0.5f, nineOClock)) << "centred: no arc";
    EXPECT_FALSE (lit (true, 0.5f, threeOClock));
    // A bipolar arc starts at 2 pi: proportion 1 lights up to 2.75 pi on the right, proportion 0
    // back to 1.25 pi on the left.
    EXPECT_TRUE (lit (true, 1.0f, threeOClock));
    EXPECT_TRUE (lit (true, 0.0f, nineOClock));
    EXPECT_FALSE (lit (true, 0.0f, threeOClock));
}

TEST (LookAndFeel, PopupItemsAre22HighAndWideEnoughForTheirText)
{
    LookAndFeel laf ({});
    int w = 0, h = 0;
    // The true marks a separator: it gets 50 x 7 even with a text, so the 190 x 22 of a short
    // normal entry does not apply to it.
    laf.getIdealPopupMenuItemSize ("x", true, 20, w, h);
    EXPECT_EQ (w, 50);
    EXPECT_EQ (h, 7);
    laf.getIdealPopupMenuItemSize ("short", false, 0, w, h);
    EXPECT_EQ (h, 22);
    EXPECT_EQ (w, 190);
    const juce::String longText ("a rather long menu entry that needs far more than the minimum width");
    laf.getIdealPopupMenuItemSize (longText, false, 0, w, h);
    const int fromFont = juce::roundToInt (laf.getPopupMenuFont().getHeight() * 1.3f);
    // A long entry gets its text width, 1.3 font heights on either side and 24 more. Taking the
    // font from laf keeps this right when the menu font changes.
    EXPECT_EQ (w, laf.getPopupMenuFont().getStringWidth (longText) + 2 * fromFont + 24);
}

TEST (ThreeSlice, EndsKeepTheirProportionAndTheMiddleStretches)
{
    juce::Image source (juce::Image::ARGB, 40, 20, true);
    {
        juce::Graphics sg (source);
        sg.fillAll (juce::Colours::lime);
        sg.setColour (juce::Colours::red);
        sg.fillRect (0, 0, 10, 20);
        sg.setColour (juce::Colours::blue);
        sg.fillRect (30, 0, 10, 20);
    }
    juce::Image target (juce::Image::ARGB, 200, 10, true);
    {
        juce::Graphics g (target);
        drawThreeSlice (g, source, { 0.0f, 0.0f, 200.0f, 10.0f }, 10);
        drawThreeSlice (g, source, {}, 10); // an empty rectangle draws nothing
    }
    // Caps: 10 source pixels at half the height become 5 target pixels.
    EXPECT_EQ (target.getPixelAt (2, 5), juce::Colours::red);
    EXPECT_EQ (target.getPixelAt (100, 5), juce::Colours::lime);
    EXPECT_EQ (target.getPixelAt (197, 5), juce::Colours::blue);
    // x = 8 lies past the scaled cap of 5; a cap left at its 10 source pixels would be red here.
    EXPECT_EQ (target.getPixelAt (8, 5), juce::Colours::lime);
}

TEST (Shadows, DropShadowFallsTowardItsOffsetAndInnerShadowStaysInside)
{
    juce::Image target (juce::Image::ARGB, 100, 100, true);
    juce::Path square;
    square.addRectangle (30.0f, 30.0f, 40.0f, 40.0f);
    {
        juce::Graphics g (target);
        DropShadow shadow ({ juce::Colours::black.withAlpha (0.8f), 8, 0, 6 });
        shadow.render (g, square);
        shadow.render (g, square); // second time from the cache
    }
    // Both points are about 4 px outside the square, which spans y 30 to 70. Moved down by 6, the
    // shadow's shape spans 36 to 76 and covers y 74, while y 26 lies 10 px above it.
    EXPECT_GT (target.getPixelAt (50, 74).getAlpha(), target.getPixelAt (50, 26).getAlpha() + 20);
    EXPECT_EQ (target.getPixelAt (5, 5).getAlpha(), 0);

    juce::Image inner (juce::Image::ARGB, 100, 100, true);
    {
        juce::Graphics g (inner);
        InnerShadow shadow ({ juce::Colours::black, 4, 0, 3 });
        shadow.render (g, square);
    }
    EXPECT_EQ (inner.getPixelAt (20, 20).getAlpha(), 0);   // nothing outside
    EXPECT_GT (inner.getPixelAt (50, 31).getAlpha(), 100); // the top edge casts down
    // The offset of 3 shifts the shadow away from the bottom edge, so it has to be weaker there
    // than under the top edge.
    EXPECT_LT (inner.getPixelAt (50, 68).getAlpha(), inner.getPixelAt (50, 31).getAlpha());
}

TEST (Shadows, ImageShadowTakesTheImagesShape)
{
    juce::Image mark (juce::Image::ARGB, 20, 20, true);
    {
        juce::Graphics mg (mark);
        mg.setColour (juce::Colours::white);
        mg.fillRect (0, 0, 10, 20); // only the left half is opaque
    }
    juce::Image target (juce::Image::ARGB, 60, 60, true);
    {
        juce::Graphics g (target);
        ImageShadow shadow ({ juce::Colours::black, 2, 0, 0 });
        shadow.drawImageShadow (g, mark, { 20.0f, 20.0f, 20.0f, 20.0f }, 0);
    }
    EXPECT_GT (target.getPixelAt (24, 30).getAlpha(), 200);
    // The opaque half of the mark lands on x 20 to 30. x = 36 is still within the image's
    // rectangle but 6 px past that edge, so a shadow cast by the whole rectangle would fail here.
    EXPECT_LT (target.getPixelAt (36, 30).getAlpha(), 30);
}
