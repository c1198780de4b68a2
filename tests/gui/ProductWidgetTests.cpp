// ZUV's own controls: the glass buttons, the engine follower, the capsules
// of the update prompt, and the header and preset-list skins.
#include <cmath>
#include <vector>
#include <gtest/gtest.h>

#include "KitTestSupport.h"
#include "plugins/zuv/Processor.h"
#include "plugins/zuv/ui/CapsuleButton.h"
#include "plugins/zuv/ui/EngineChoice.h"
#include "plugins/zuv/ui/HeaderSkins.h"
#include "plugins/zuv/ui/HeaderVeil.h"
#include "plugins/zuv/ui/PresetListSkin.h"
#include "plugins/zuv/ui/RoundButton.h"
#include "plugins/zuv/ui/ZuvFonts.h"

using namespace zo::plugins::zuv::ui;

namespace
{
// A glass button on a clock the test moves by hand.
class ClockedButton : public RoundButton
{
public:
    using RoundButton::RoundButton;

    // The time is set before tick() runs, so that tick reads the new value through
    // millisecondCounter() and the frame seems to come exactly then.
    void tickAt (int milliseconds)
    {
        now = milliseconds;
        tick();
    }

protected:
    // Replaces the clock of the base class; it stands still between two calls of tickAt, however
    // long the test really takes.
    int millisecondCounter() const override { return now; }

private:
    int now = 0;
};

struct ProductWidgets : ::testing::Test
{
    // Declared before state, which is a reference taken from it: members are built in the order
    // they are declared.
    zo::plugins::zuv::Processor processor;
    zo::core::StateManager& state = processor.getStateManager();
    zo::gui::Theme theme;

    // Each test starts with an empty undo history, so canUndo() speaks only of steps the test
    // itself made.
    void SetUp() override { startHistoryHere(); }

    // Syncs first and clears second, so that anything the sync adds to the history is thrown away
    // with the rest. Call it after automate() when the starting value must not count as a step.
    void startHistoryHere()
    {
        state.syncParameters();
        state.getUndoManager().clearUndoHistory();
    }
    // As a host writes it: normalised, notifying the listeners.
    void automate (const char* id, float normalised) { state.getParameter (id).setValueNotifyingHost (normalised); }
    // Normalised like the argument of automate(), so the two can be compared directly.
    float value (const char* id) { return state.getParameter (id).getValue(); }
    // triggerClick() only posts a message. The message loop has to run for a moment before the
    // click has any effect that a test could check.
    void click (juce::Button& button)
    {
        button.triggerClick();
        kittest::pumpMessages (20);
    }
};

// Taken at scale 1 and clipped to the component, so a pixel of the image has the same coordinates
// as in the component.
juce::Image paint (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

// The capsule and preset-list tests measure their captions with this font, so the expected widths
// follow from real text widths instead of fixed numbers.
juce::Font spacedCaptionFont()
{
    return juce::SharedResourcePointer<ZuvFonts>()->spacedFont (10.5f);
}
} // namespace

// The light moves by the frame's time divided by 120 ms: 30 ms gives a step of 0.25 and 60 ms one
// of 0.5. A frame of 300 ms would give 2.5, which stops at 1.
TEST_F (ProductWidgets, AutomatedFreezeLightsOver120MsOfFramesAndAStalledClockJumps)
{
    struct Case
    {
        int frameMs;
        std::vector<float> levels; // after each frame
    };
    const Case cases[] = {
        { 30, { 0.25f, 0.5f, 0.75f, 1.0f, 1.0f } },
        { 60, { 0.5f, 1.0f } },
        { 300, { 1.0f } }, // a stalled frame clock: the change ends at the first frame
    };
    for (const auto& c : cases)
    {
        // The processor is shared by all cases, so the freeze left on by the case before has to be
        // switched off before a new button attaches.
        automate ("freeze", 0.0f);
        ClockedButton freeze ("freeze", 0, theme, {});
        freeze.attachTo (state, "freeze", false);
        // Without this tick the first frame of the fade would have no earlier time to measure
        // from, and the step could not be frameMs long.
        freeze.tickAt (1000); // at rest: only starts the clock

        automate ("freeze", 1.0f);
        // The lit state follows the parameter at once, while the shown level waits for the first
        // tick after the change.
        EXPECT_TRUE (freeze.isLit());
        EXPECT_EQ (freeze.shownLevel(), 0.0f) << c.frameMs; // only frames move the light
        int now = 1000;
        for (float level : c.levels)
        {
            // Advances the time before the call, so the first level in the list belongs to 1000 +
            // frameMs.
            freeze.tickAt (now += c.frameMs);
            EXPECT_FLOAT_EQ (freeze.shownLevel(), level) << c.frameMs << " ms frames, at " << now;
        }
    }
}

TEST_F (ProductWidgets, AClickFlipsTheParameterAsOneUndoStepAndTheLightFollowsIt)
{
    struct Case
    {
        const char* id;
        bool inverted;
        // Normalised values. With inverted set, 0 means lit, which is why the bypass rows pair a
        // before of 0 with litBefore true.
        float before, after;
        bool litBefore;
    };
    const Case cases[] = {
        { "freeze", false, 0.0f, 1.0f, false },
        { "freeze", false, 1.0f, 0.0f, true },
        { "bypass", true, 0.0f, 1.0f, true }, // lit while the effect runs
        { "bypass", true, 1.0f, 0.0f, false },
    };
    for (const auto& c : cases)
    {
        const auto label = juce::String (c.id) + " from " + juce::String (c.before);
        // The starting value is written before the history is cleared; the other way round, the
        // undo further down could take back this write instead of the click.
        automate (c.id, c.before);
        startHistoryHere();
        ClockedButton button (c.id, 0, theme, "tip");
        button.attachTo (state, c.id, c.inverted);
        EXPECT_EQ (button.isLit(), c.litBefore) << label;
        EXPECT_EQ (button.shownLevel(), c.litBefore ? 1.0f : 0.0f) << label; // no fade on opening
        // Starts the clock at 1000, so that 1060 is halfway through the 120 ms fade and 1120 its
        // end.
        button.tickAt (1000);

        click (button);
        EXPECT_EQ (value (c.id), c.after) << label;
        EXPECT_EQ (button.isLit(), ! c.litBefore) << label;
        EXPECT_EQ (button.shownLevel(), c.litBefore ? 1.0f : 0.0f) << label; // fades with the frames
        button.tickAt (1060);
        // Halfway is 0.5 in both directions: 0 + 60/120 when the light comes on, 1 - 60/120 when
        // it goes out.
        EXPECT_FLOAT_EQ (button.shownLevel(), 0.5f) << label;
        button.tickAt (1120);
        EXPECT_EQ (button.shownLevel(), c.litBefore ? 0.0f : 1.0f) << label;

        // One undo has to restore the value and leave nothing behind. The button gets no click
        // here, so its lit state can only have followed the parameter.
        ASSERT_TRUE (state.undo()) << label;
        EXPECT_EQ (value (c.id), c.before) << label;
        EXPECT_EQ (button.isLit(), c.litBefore) << label;
        EXPECT_FALSE (state.getUndoManager().canUndo()) << label;
    }
}

TEST_F (ProductWidgets, AMissingParameterDisablesTheButtonAndTheEngineStaysShape)
{
    RoundButton button ("ghost", 0, theme, {});
    // No parameter has this id, so the button has nothing to drive and disables itself.
    button.attachTo (state, "nothing", false);
    EXPECT_FALSE (button.isEnabled());
    // Clicked all the same: a disabled button must neither light up nor leave an undo step.
    click (button);
    EXPECT_FALSE (button.isLit());
    EXPECT_FALSE (state.getUndoManager().canUndo());

    int calls = 0;
    // Without a parameter there is no attachment. The index then rests at 0, and choose(1) changes
    // nothing and does not reach the callback.
    EngineChoice engine (state, "nothing", [&calls] (int) { ++calls; });
    EXPECT_EQ (engine.index(), 0);
    EXPECT_EQ (engine.getAttachment(), nullptr);
    engine.choose (1);
    EXPECT_EQ (engine.index(), 0);
    EXPECT_EQ (calls, 0);
    EXPECT_FALSE (state.getUndoManager().canUndo());
}

// The limit is the larger of outerRadius and ringRadius + ringWidth. For the plate that is 26.9 +
// 4 = 30.9, so 30.85 hits and 30.95 misses; without a ring it is 15.5, and a point exactly on it
// still hits.
TEST_F (ProductWidgets, PlateHitAreaEndsAtTheOuterRadiusOrTheRingsOuterEdge)
{
    RoundButton button ("freeze", 0, theme, {});
    button.setBounds (0, 0, 80, 80);
    struct Case
    {
        float outer, ringRadius, ringWidth, distance;
        bool hit;
    };
    const Case cases[] = {
        { 30.0f, 26.9f, 4.0f, 29.5f, true },   { 30.0f, 26.9f, 4.0f, 30.85f, true }, // beyond the outer radius, on the ring
        { 30.0f, 26.9f, 4.0f, 30.95f, false }, { 30.0f, 26.9f, 4.0f, 31.5f, false },
        { 15.5f, 0.0f, 0.0f, 15.5f, true }, // the header's bypass key
        { 15.5f, 0.0f, 0.0f, 16.0f, false },
    };
    for (const auto& c : cases)
    {
        // The point (71, 40), the centre the distance to its left.
        RoundButton::PlateKey geometry;
        // hitTest() takes whole pixels, so the tested point stays fixed and the centre moves to
        // give fractional distances: 30.85 puts it at x = 40.15.
        geometry.centre = { 71.0f - c.distance, 40.0f };
        geometry.outerRadius = c.outer;
        geometry.ringRadius = c.ringRadius;
        geometry.ringWidth = c.ringWidth;
        button.setPlateKey (geometry);
        EXPECT_EQ (button.hitTest (71, 40), c.hit) << c.outer << " / " << c.distance;
    }

    // Without plate geometry: a circle 16 narrower than the bounds, or the explicit size.
    RoundButton plain ("plain", 0, theme, {});
    // 50 - 16 leaves a diameter of 34, a radius of 17 about x = 25, so 42 is the last pixel that
    // hits.
    plain.setBounds (0, 0, 50, 50);
    EXPECT_TRUE (plain.hitTest (42, 25));
    EXPECT_FALSE (plain.hitTest (43, 25));
    // An explicit size of 20 is a diameter too: radius 10 about 25, which ends at 35.
    plain.setExplicitSize (20.0f);
    EXPECT_TRUE (plain.hitTest (35, 25));
    EXPECT_FALSE (plain.hitTest (36, 25));
}

TEST_F (ProductWidgets, WithoutARingPictureTheRingIsDrawnAndAPictureFadesWithTheLight)
{
    ClockedButton button ("freeze", 0, theme, {});
    button.setBounds (0, 0, 80, 80);
    RoundButton::PlateKey geometry;
    // The half pixel puts the centre in the middle of a pixel. The middle of pixel 67 is 67.5,
    // exactly 27 away, which is the ring radius.
    geometry.centre = { 40.5f, 40.5f };
    geometry.outerRadius = 30.0f;
    geometry.ringRadius = 27.0f;
    geometry.ringWidth = 4.0f;
    button.setPlateKey (geometry);

    // Pixel (67, 40) lies on the middle of the ring's core.
    EXPECT_EQ (paint (button).getPixelAt (67, 40).getAlpha(), 0);
    // With true as the second argument the light is there at once: the picture is taken with no
    // tick in between and already shows the full colour.
    button.setOn (true, true);
    EXPECT_EQ (paint (button).getPixelAt (67, 40).getARGB(), 0xfff8b662u);

    // The white picture is small on purpose for the rectangle below: it is stretched from 16 to 80
    // pixels and covers the whole button, corners included.
    juce::Image ring (juce::Image::ARGB, 16, 16, true);
    ring.clear (ring.getBounds(), juce::Colours::white);
    geometry.ringImage = ring;
    geometry.ringRect = { 0.0f, 0.0f, 80.0f, 80.0f };
    button.setPlateKey (geometry);
    button.setOn (false, true);
    // Starts the clock while the light is off, so that the next tick counts 60 ms and stops the
    // fade at one half.
    button.tickAt (1000);
    button.setOn (true, false);
    button.tickAt (1060);
    ASSERT_FLOAT_EQ (button.shownLevel(), 0.5f);
    // This pixel lies about 42 from the centre, outside the plate and the vector ring, so whatever
    // is seen there comes from the picture. Half the light gives half of 255 as alpha.
    const auto half = paint (button).getPixelAt (10, 70);
    EXPECT_NEAR (half.getAlpha(), 128, 2);
    EXPECT_EQ (half.getRed(), 255); // the picture, not the orange vector ring
}

TEST_F (ProductWidgets, EngineIndexFollowsTheRoundedValueAndReportsOnlyRealChanges)
{
    automate ("engine", 0.6f);
    std::vector<int> heard;
    // The callback writes into heard, which is declared first and so outlives the engine. Building
    // the follower does not call it: the list is still empty after the first step.
    EngineChoice engine (state, "engine", [&heard] (int index) { heard.push_back (index); });
    EXPECT_EQ (engine.index(), 1); // 0.6 is the level engine (shape 0, level 0.5, focus 1)

    struct Step
    {
        float normalised;
        int index;
        // The whole list up to this step, not just the newest call, so an extra or repeated call
        // shows up at once.
        std::vector<int> heard;
    };
    // The index is the value times 2, rounded: 0.7 gives 1.4 and stays 1, 0.2 gives 0.4 and
    // becomes 0, 0.9 gives 1.8 and becomes 2.
    const Step steps[] = {
        { 0.7f, 1, {} }, // still level: no call
        { 0.2f, 0, { 0 } }, { 0.0f, 0, { 0 } }, { 0.9f, 2, { 0, 2 } }, { 0.5f, 1, { 0, 2, 1 } },
    };
    for (const auto& step : steps)
    {
        automate ("engine", step.normalised);
        EXPECT_EQ (engine.index(), step.index) << step.normalised;
        EXPECT_EQ (heard, step.heard) << step.normalised;
    }
}

TEST_F (ProductWidgets, ChoosingTheOtherEngineIsOneUndoStepAndTheRunningOneNone)
{
    automate ("engine", 0.5f);
    // Cleared after the starting value is set, so the undos below end at index 1 and not before
    // it.
    startHistoryHere();
    std::vector<int> heard;
    EngineChoice engine (state, "engine", [&heard] (int index) { heard.push_back (index); });

    // Index 1 is already running, so this must add neither an undo step nor a call.
    engine.choose (1);
    EXPECT_FALSE (state.getUndoManager().canUndo());
    engine.choose (2);
    EXPECT_EQ (engine.index(), 2);
    // Two choices made directly after each other stay two steps: the undos lead from 0 back to 2
    // and then to 1.
    engine.choose (0);
    EXPECT_EQ (value ("engine"), 0.0f);
    EXPECT_EQ (heard, (std::vector<int> { 2, 0 }));
    ASSERT_TRUE (state.undo());
    EXPECT_EQ (engine.index(), 2);
    ASSERT_TRUE (state.undo());
    EXPECT_EQ (engine.index(), 1);
    EXPECT_FALSE (state.getUndoManager().canUndo());
}

TEST (ProductCapsules, WidthMakesRoomForTheCaptionAndTheShadowMargins)
{
    const zo::gui::Theme theme;
    const CapsuleButton no ("no", theme);
    // 34 is the minimum face of 64 less the 30 of padding. A caption narrower than that gets the
    // minimum, plus 8 of shadow margin on either side: 80.
    ASSERT_LT (spacedCaptionFont().getStringWidthFloat ("no"), 34.0f);
    EXPECT_EQ (no.preferredWidth(), 80); // the 64-unit minimum face

    // A caption w units wide gets w + 30 + 16 (70 gives 116).
    const juce::String caption ("REMIND ME IN A WEEK");
    const int w = (int) std::ceil (spacedCaptionFont().getStringWidthFloat (caption));
    // Makes sure this caption is beyond the minimum, or the sum below would not be what decides
    // the width.
    ASSERT_GT (w, 34);
    EXPECT_EQ (CapsuleButton (caption, theme).preferredWidth(), w + 46);
}

// The row fills the area grown by the shadow margin, so the faces line up with the area itself.
// Null entries take no room, and the right button ends at the row's right edge: 92 + 316 - 80 =
// 328.
TEST (ProductCapsules, RowPlacesButtonsFromTheLeftAndShrinksThemWhenTheyDoNotFit)
{
    const zo::gui::Theme theme;
    CapsuleButton a ("a", theme), b ("b", theme), c ("c", theme), right ("ok", theme); // 80 wide each

    struct Case
    {
        std::vector<CapsuleButton*> buttons;
        CapsuleButton* right;
        int areaWidth;
        std::vector<int> xs, widths; // of the listed buttons, then the right one
    };
    // The area is (100, 50, width, 40); the row adds 8 all round: x from 92, y 42, 56 high.
    const Case cases[] = {
        { { &a, &b }, nullptr, 300, { 92, 172 }, { 80, 80 } },
        { { &a, nullptr, &b }, nullptr, 300, { 92, 172 }, { 80, 80 } },
        { { &a }, &right, 300, { 92, 328 }, { 80, 80 } },
        // 240 into 101: 33.67 rounds to 34 each, so the last one gets what is left.
        { { &a, &b, &c }, nullptr, 85, { 92, 126, 160 }, { 34, 34, 33 } },
        { { &a }, &right, 84, { 92, 142 }, { 50, 50 } },
    };
    for (const auto& k : cases)
    {
        layoutCapsuleRow (k.buttons, k.right, { 100, 50, k.areaWidth, 40 });
        std::vector<CapsuleButton*> placed;
        for (auto* button : k.buttons)
            if (button != nullptr)
                placed.push_back (button);
        if (k.right != nullptr)
            placed.push_back (k.right);
        // Stops here if the counts differ, since the loop indexes both lists with the same i.
        ASSERT_EQ (placed.size(), k.xs.size());
        for (size_t i = 0; i < placed.size(); ++i)
            EXPECT_EQ (placed[i]->getBounds(), juce::Rectangle<int> (k.xs[i], 42, k.widths[i], 56))
                << "area " << k.areaWidth << ", button " << i;
    }

    // Only the face, inside the shadow margin, takes clicks.
    a.setBounds (0, 0, 80, 40);
    // The face runs from 8 up to but not including 72 across, and from 8 up to 32 down; 71 and 31
    // are its last pixels.
    EXPECT_TRUE (a.hitTest (8, 8));
    EXPECT_TRUE (a.hitTest (71, 31));
    EXPECT_FALSE (a.hitTest (7, 20));
    EXPECT_FALSE (a.hitTest (72, 20));
}

TEST (ProductHeaderSkins, PresetNameShrinksDownTo14ThenGetsAnEllipsis)
{
    ZuvPresetSkin skin;
    juce::Image canvas (juce::Image::ARGB, 200, 60, true);
    juce::Graphics g (canvas);
    const juce::Rectangle<float> box (20.0f, 0.0f, 130.0f, 57.0f); // 126 usable, baseline at 39
    // The full size, used only to measure how wide each name would be before any shrinking.
    const auto full = juce::SharedResourcePointer<ZuvFonts>()->font (25.9f);

    struct Case
    {
        juce::String name;
        float minWidth, maxWidth; // width at 25.9 the case is meant for
    };
    const Case cases[] = {
        { "Default", 0.0f, 126.0f },                                                  // fits as it is
        { "Gentle Pump", 126.0f, 126.0f * 25.9f / 14.0f },                            // shrinks, stays whole
        { "Sidechain Ducking For Very Long Vocals", 126.0f * 25.9f / 14.0f, 1.0e6f }, // 14 and cut
    };
    for (const auto& c : cases)
    {
        // The widths depend on the font. These checks make a case fail openly if its name no
        // longer belongs to the branch it is meant for.
        const float width = full.getStringWidthFloat (c.name);
        ASSERT_GT (width, c.minWidth) << c.name;
        ASSERT_LT (width, c.maxWidth) << c.name;

        EXPECT_TRUE (skin.drawName (g, box, c.name, true));
        auto glyphs = skin.getNameGlyphs(); // a copy: its glyph getter is not const
        // The first glyph and the last three are read below, so there have to be enough of them.
        ASSERT_GT (glyphs.getNumGlyphs(), 3) << c.name;
        const auto first = glyphs.getGlyph (0), last = glyphs.getGlyph (glyphs.getNumGlyphs() - 1);
        EXPECT_FLOAT_EQ (first.getBaselineY(), 39.0f) << c.name;
        EXPECT_LE (last.getRight(), box.getRight() - 2.0f + 0.05f) << c.name;

        // 126 * 25.9 / 14 is about 233: a name wider than that at full size would need less than
        // 14 to fit. Up to there the height is scaled by 126 / width, so a name 180 wide would be
        // drawn at about 18.1.
        if (width <= 126.0f * 25.9f / 14.0f)
        {
            // Whole and centred.
            EXPECT_FLOAT_EQ (skin.getNameFontHeight(), width <= 126.0f ? 25.9f : 126.0f * 25.9f / width) << c.name;
            EXPECT_EQ (glyphs.getNumGlyphs(), c.name.length()) << c.name;
            EXPECT_NEAR (first.getLeft() - box.getX(), box.getRight() - last.getRight(), 0.05f) << c.name;
        }
        else
        {
            // At the smallest size the name starts at the left edge of the usable width instead of
            // being centred, and ends in three separate full stops.
            EXPECT_FLOAT_EQ (skin.getNameFontHeight(), 14.0f);
            EXPECT_FLOAT_EQ (first.getLeft(), box.getX() + 2.0f);
            for (int i = 1; i <= 3; ++i)
                EXPECT_EQ (glyphs.getGlyph (glyphs.getNumGlyphs() - i).getCharacter(), (juce::juce_wchar) '.');
        }
    }
}

TEST (ProductHeaderSkins, PresetListButtonsFitTheLongerTextWithinTheirLimits)
{
    const auto font = spacedCaptionFont();
    const juce::String save ("SAVE PRESET"), remove ("DELETE");
    const int w = juce::roundToInt (juce::jmax (font.getStringWidthFloat (save), font.getStringWidthFloat (remove)));
    // The caption plus 22 of padding has to fall between the limits 58 and 96, or the first two
    // cases would only test the clamping.
    ASSERT_GT (w + 22, 58);
    ASSERT_LT (w + 22, 96);

    struct Case
    {
        juce::String save, remove;
        int width;
    };
    const Case cases[] = {
        { save, remove, w + 22 },
        { remove, save, w + 22 }, // whichever is longer
        { "OK", "X", 58 },
        { "SAVE THIS PRESET UNDER A NEW NAME", "X", 96 },
    };
    for (const auto& c : cases)
    {
        // Both buttons share one width, taken from the longer text, so swapping the two texts must
        // not change it.
        const auto skin = makePresetListSkin (c.save, c.remove, "Preset name...", "USER", {});
        EXPECT_EQ (skin->buttonWidth, c.width) << c.save;
        EXPECT_EQ (skin->saveText, c.save);
        EXPECT_EQ (skin->deleteText, c.remove);
    }
}

TEST (ProductHeaderSkins, VeilRoundsOnlyItsTopCornersAndLetsClicksThrough)
{
    HeaderVeil veil;
    veil.setBounds (0, 0, 860, 97);
    veil.setFill (juce::Colour (0xff102030u));
    const auto image = paint (veil);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (859, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (430, 0).getARGB(), 0xff102030u);
    // The bottom corners need only be nearly opaque, whereas the top ones must be fully clear.
    EXPECT_GT (image.getPixelAt (0, 96).getAlpha(), 0xf0); // square at the bottom
    EXPECT_GT (image.getPixelAt (859, 96).getAlpha(), 0xf0);

    // Both flags start as true, so a false can only have come from the veil.
    bool self = true, children = true;
    veil.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
}
