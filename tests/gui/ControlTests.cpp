// Value chip, knob and round toggle: how a user changes a parameter with them,
// and that each change is one undo step.
#include <gtest/gtest.h>

#include "KitTestSupport.h"
#include "gui/Knob.h"
#include "gui/RoundToggle.h"
#include "gui/ValueChip.h"

using namespace zo::gui;
using kittest::drag;
using kittest::mouseAt;

namespace
{
// Drives the value chip, the knob and the round toggle with simulated mouse events, then checks
// the parameter value and the undo history. Each test builds its control on the fixture's state
// manager, so a gesture travels from the control through the state to the processor, where plain()
// reads the result back. The history is emptied before a test starts, and a test that undoes back
// to a value it set itself syncs that value before the gesture. Other tests check layout, angles
// and painting, the last by reading pixels from a snapshot.
struct Controls : ::testing::Test
{
    kittest::TestProcessor processor;
    // Bound to the processor's own manager, so processor has to stay declared above it: members
    // are initialised in declaration order.
    zo::core::StateManager& state = processor.getStateManager();

    void SetUp() override { state.getUndoManager().clearUndoHistory(); }
};

void typeInto (ValueChip& chip, const juce::String& text)
{
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller carries
    // on with its next line.
    ASSERT_NE (chip.getEditor(), nullptr);
    // With false the editor sends no change message; the tests apply or drop the text through
    // commitEditor.
    chip.getEditor()->setText (text, false);
}
} // namespace

TEST_F (Controls, ChipClickOpensTheEditorAndADragChangesTheValue)
{
    ValueChip chip (state, "amount", {}, "amount tip");
    chip.setBounds (0, 0, 64, 20);
    EXPECT_EQ (chip.getTooltip(), "amount tip");

    // Offsets count from the press point: (2, 1) is about 2.2 px away, so the gesture still ends
    // as a click.
    drag (chip, { 30, 10 }, { { 0, 2 }, { 2, 1 } }); // 3 px or less: a click
    EXPECT_TRUE (chip.isEditing());
    EXPECT_FLOAT_EQ (processor.plain ("amount"), 50.0f);
    chip.commitEditor (false);

    // 110 of 220 px is half of 0 to 100, so 50 rises to 100. The next drag goes down the full 220
    // px to 0, and with shift 90 of 900 px adds 10.
    drag (chip, { 30, 10 }, { { 0, -4 }, { 0, -110 } }); // half the 220 px range upwards
    EXPECT_FALSE (chip.isEditing());
    EXPECT_NEAR (processor.plain ("amount"), 100.0f, 0.01f);
    drag (chip, { 30, 10 }, { { 0, 220 } });
    EXPECT_NEAR (processor.plain ("amount"), 0.0f, 0.01f);
    drag (chip, { 30, 10 }, { { 0, -90 } }, juce::ModifierKeys::shiftModifier); // fine: 900 px for the range
    EXPECT_NEAR (processor.plain ("amount"), 10.0f, 0.01f);

    // Each drag is one undo step.
    ASSERT_TRUE (processor.undo());
    EXPECT_NEAR (processor.plain ("amount"), 0.0f, 0.01f);
    ASSERT_TRUE (processor.undo());
    EXPECT_NEAR (processor.plain ("amount"), 100.0f, 0.01f);
}

TEST_F (Controls, ChipTypedValuesAreAppliedOnReturnAndFocusLossNeverOnEscape)
{
    ValueChip chip (state, "amount", {}, {});
    chip.setBounds (0, 0, 64, 20);
    chip.displayFilter = [] (const juce::String& t) { return t.replaceCharacter ('.', ','); };
    chip.commitOnlyChanged = true;

    struct Step
    {
        const char* typed;
        bool apply;
        float expected;
    };
    // The rows run in order on one chip and each builds on the value left by the row before: the
    // 80 dropped by escape and the empty text both leave 2.5 standing.
    const Step steps[] = {
        { "2,5", true, 2.5f }, // decimal comma
        { "80", false, 2.5f }, // escape
        { "", true, 2.5f },    // empty text changes nothing
        { "33", true, 33.0f },
    };
    for (const auto& step : steps)
    {
        // A press and release without a move is a click, which opens a new editor for this row.
        drag (chip, { 30, 10 }, {});
        typeInto (chip, step.typed);
        chip.commitEditor (step.apply);
        EXPECT_FALSE (chip.isEditing());
        EXPECT_NEAR (processor.plain ("amount"), step.expected, 0.001f) << step.typed;
    }

    // Return on the unchanged text: applied (and so rounded to the shown
    // text) unless commitOnlyChanged says to leave it alone.
    chip.displayFilter = [] (const juce::String& t) { return juce::String (juce::roundToInt (t.getFloatValue())); };
    for (bool onlyChanged : { true, false })
    {
        chip.commitOnlyChanged = onlyChanged;
        processor.setPlain ("amount", 12.3f);
        drag (chip, { 30, 10 }, {});
        EXPECT_EQ (chip.getEditor()->getText(), "12");
        chip.commitEditor (true);
        EXPECT_NEAR (processor.plain ("amount"), onlyChanged ? 12.3f : 12.0f, 0.001f);
    }
    kittest::pumpMessages (20); // the closed editors are deleted asynchronously
}

TEST_F (Controls, ChipDoubleClickResetsAsOneStepEvenWhenTheEditorTookTheSecondClick)
{
    ValueChip chip (state, "pan", {}, {});
    chip.setBounds (0, 0, 64, 20);
    processor.setPlain ("pan", 40.0f);
    state.syncParameters();

    drag (chip, { 30, 10 }, {}); // first click opens the editor
    auto* editor = chip.getEditor();
    ASSERT_NE (editor, nullptr);
    // The second click arrives with the editor as its component and a position in the editor's
    // coordinates. The chip's handler has to accept it all the same, close the editor and reset
    // pan to 0.
    chip.mouseDoubleClick (mouseAt (*editor, { 10, 5 }, { 10, 5 }, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_FALSE (chip.isEditing());
    EXPECT_FLOAT_EQ (processor.plain ("pan"), 0.0f);
    // One undo goes from 0 straight to 40, so closing the editor must not leave a step of its own
    // on top of the reset.
    ASSERT_TRUE (processor.undo());
    EXPECT_NEAR (processor.plain ("pan"), 40.0f, 0.01f);
    kittest::pumpMessages (20);
}

TEST_F (Controls, MissingParametersGiveDisabledControls)
{
    ValueChip chip (state, "nothing", {}, {});
    EXPECT_FALSE (chip.isEnabled());
    EXPECT_TRUE (chip.shownText().isEmpty());

    Knob knob (state, "nothing", "Nothing", {}, false, "tip", Knob::Size::large);
    EXPECT_FALSE (knob.isEnabled());
    EXPECT_EQ (knob.getNumChildComponents(), 0);
    // Without a parameter the knob adds no child components and leaves chip null, so code that
    // reaches for knob.chip has to expect that.
    EXPECT_EQ (knob.chip, nullptr);

    RoundToggle toggle (state, "nothing", RoundToggle::Icon::delta, {}, {});
    toggle.setBounds (0, 0, 28, 28);
    EXPECT_FALSE (toggle.isEnabled());
    // The release is inside the bounds and would switch a working toggle; here it must leave the
    // history as empty as SetUp made it.
    toggle.mouseUp (mouseAt (toggle, { 14, 14 }, { 14, 14 }));
    EXPECT_FALSE (state.getUndoManager().canUndo());
}

TEST_F (Controls, KnobLayoutFollowsItsStrips)
{
    Knob knob (state, "amount", "Amount", {}, false, {}, Knob::Size::medium);
    // The label starts as "amount", not as the "Amount" passed in, while setLabel below keeps its
    // text as given.
    EXPECT_EQ (knob.getLabel(), "amount");
    knob.setBounds (0, 0, 100, 60);
    // The 60 px of height split into 15 for the label, 20 for the dial, a gap of 5 and 20 for the
    // chip, which is centred: (100 - 64) / 2 = 18.
    EXPECT_EQ (knob.getLabelArea(), juce::Rectangle<int> (0, 0, 100, 15));
    EXPECT_EQ (knob.getDialArea(), juce::Rectangle<int> (0, 15, 100, 20));
    EXPECT_EQ (knob.artBounds().getWidth(), 6.0f);
    EXPECT_EQ (knob.chip->getBounds(), juce::Rectangle<int> (18, 40, 64, 20));
    knob.setBounds (0, 0, 300, 300);
    EXPECT_EQ (knob.artBounds().getWidth(), 60.0f); // capped by its size

    knob.setLabel ("Low Cut");
    EXPECT_EQ (knob.getLabel(), "Low Cut");
    knob.setTooltip ("cut below");
    EXPECT_EQ (knob.chip->getTooltip(), "cut below");
}

TEST_F (Controls, KnobDragCovers170PixelsFineWithShiftAndEachDragIsOneStep)
{
    Knob knob (state, "amount", "Amount", {}, false, {}, Knob::Size::large);
    knob.setBounds (0, 0, 120, 148);
    auto& slider = knob.slider;
    processor.setPlain ("amount", 0.0f);
    state.syncParameters();
    // Cleared once the start value is in place, so the history holds nothing but the drags that
    // follow.
    state.getUndoManager().clearUndoHistory();

    drag (slider, { 60, 50 }, { { 0, -85 }, { 0, -170 } });
    EXPECT_NEAR (processor.plain ("amount"), 100.0f, 0.01f);
    drag (slider, { 60, 50 }, { { 0, 85 } });
    EXPECT_NEAR (processor.plain ("amount"), 50.0f, 0.1f);

    drag (slider, { 60, 50 }, { { 0, -10 }, { 0, -20 }, { 0, -30 }, { 0, -40 } }, juce::ModifierKeys::shiftModifier);
    const float fine = processor.plain ("amount");
    EXPECT_GT (fine, 50.0f);
    // A plain 40 px drag would add 40 * 100 / 170, about 23.5. Half of that is the limit, so the
    // fine drag must end between 50 and about 61.8.
    EXPECT_LT (fine - 50.0f, 40.0f * 100.0f / 170.0f * 0.5f); // far less than a plain drag

    ASSERT_TRUE (processor.undo());
    EXPECT_NEAR (processor.plain ("amount"), 50.0f, 0.1f);
    ASSERT_TRUE (processor.undo());
    EXPECT_NEAR (processor.plain ("amount"), 100.0f, 0.01f);
}

TEST_F (Controls, KnobResetsOnDoubleClickAndAltClickAsOneStep)
{
    Knob knob (state, "amount", "Amount", {}, false, {}, Knob::Size::large);
    knob.setBounds (0, 0, 120, 148);
    // Way 0 is the double-click, way 1 an alt-click without movement. Both start at 80, must reach
    // the default of 50 and return to 80 with one undo.
    for (int way = 0; way < 2; ++way)
    {
        processor.setPlain ("amount", 80.0f);
        state.syncParameters();
        if (way == 0)
            knob.slider.mouseDoubleClick (
                mouseAt (knob.slider, { 60, 50 }, { 60, 50 }, juce::ModifierKeys::leftButtonModifier, 2));
        else
            drag (knob.slider, { 60, 50 }, {}, juce::ModifierKeys::altModifier);
        EXPECT_FLOAT_EQ (processor.plain ("amount"), 50.0f) << way;
        ASSERT_TRUE (processor.undo());
        EXPECT_NEAR (processor.plain ("amount"), 80.0f, 0.01f) << way;
    }
}

TEST_F (Controls, KnobAnglesSweep270DegreesFromTheLowerLeft)
{
    Knob knob (state, "pan", "Pan", {}, true, {}, Knob::Size::small);
    knob.setBounds (0, 0, 80, 120);
    processor.setPlain ("pan", -100.0f);
    EXPECT_NEAR (knob.currentAngle(), Knob::startAngle, 1e-4);
    processor.setPlain ("pan", 0.0f);
    // Angles run clockwise with twelve o'clock at a whole turn, so the centre of pan is two pi,
    // halfway along the sweep.
    EXPECT_NEAR (knob.currentAngle(), juce::MathConstants<float>::twoPi, 1e-3);
    processor.setPlain ("pan", 100.0f);
    EXPECT_NEAR (knob.currentAngle(), Knob::endAngle, 1e-4);

    // Painting every style, with and without art, at two scales: no crash, and something drawn.
    for (int style = 0; style < zo::gui::knobStyleCount; ++style)
    {
        Theme theme;
        theme.knobStyle = (zo::gui::KnobStyle) style;
        Knob styled (state, "pan", "Pan", theme, true, {}, Knob::Size::large);
        styled.setBounds (0, 0, 120, 148);
        for (float scale : { 1.0f, 2.0f })
        {
            const auto image = styled.createComponentSnapshot (styled.getLocalBounds(), true, scale);
            // The middle is taken from the image size, so scale 2 (240 x 296 pixels) tests the
            // same spot as scale 1 (120 x 148).
            EXPECT_GT (image.getPixelAt (image.getWidth() / 2, image.getHeight() / 2).getAlpha(), 200) << style;
        }
    }
}

TEST_F (Controls, PlateModeTakesItsGeometryFromTheProduct)
{
    Knob knob (state, "amount", "Amount", {}, false, {}, Knob::Size::large);
    Knob::PlateFace geometry;
    geometry.face = { 10, 10, 80, 80 };
    geometry.chip = { 20, 95, 60, 18 };
    geometry.centre = { 50.0f, 50.0f };
    geometry.pointerInner = 10.0f;
    geometry.pointerOuter = 30.0f;
    geometry.pointerWidth = 4.0f;
    // Cleared to transparent, so the plate art adds nothing to the pixels read below.
    geometry.image = juce::Image (juce::Image::ARGB, 640, 640, true);
    geometry.imageBounds = { 10.0f, 10.0f, 80.0f, 80.0f };
    knob.setPlateFace (geometry);
    knob.setBounds (0, 0, 100, 120);
    EXPECT_EQ (knob.slider.getBounds(), geometry.face);
    EXPECT_EQ (knob.chip->getBounds(), geometry.chip);

    processor.setPlain ("amount", 50.0f); // pointer straight up
    const auto image = knob.createComponentSnapshot (knob.getLocalBounds(), false, 1.0f);
    // From the centre at y 50 the pointer covers y 20 to 40 (radius 30 to 10), so y 28 lies on it.
    // The point at y 72 would be covered only if the pointer turned downwards.
    EXPECT_GT (image.getPixelAt (50, 28).getAlpha(), 100);
    EXPECT_EQ (image.getPixelAt (50, 72).getAlpha(), 0);
}

TEST_F (Controls, RoundToggleClickSwitchesAsOneStep)
{
    RoundToggle toggle (state, "freeze", RoundToggle::Icon::listen, {}, "freeze it");
    toggle.setBounds (0, 0, 28, 28);
    EXPECT_FALSE (toggle.isOn());
    toggle.mouseUp (mouseAt (toggle, { 14, 14 }, { 14, 14 }));
    EXPECT_TRUE (toggle.isOn());
    // The first point is the release and the second the press: x 40 is past the 28 px width. As
    // this adds no step, the undo below takes back the first click.
    toggle.mouseUp (mouseAt (toggle, { 40, 14 }, { 14, 14 })); // released outside: nothing
    EXPECT_TRUE (toggle.isOn());
    ASSERT_TRUE (processor.undo());
    EXPECT_FALSE (toggle.isOn());
    EXPECT_FLOAT_EQ (processor.plain ("freeze"), 0.0f);
}

TEST_F (Controls, ChipDrawsWithItsOwnTypefaceBoxlessAndWithAGlow)
{
    Theme theme;
    theme.chipBox = false;
    theme.valueGlow = 0.8f;
    theme.valueGlowRadius = 5;
    theme.valueTypeface = juce::SharedResourcePointer<TypefaceCache>()->labelTypeface();
    theme.valueWidthScale = 0.9f;
    ValueChip chip (state, "amount", theme, {});
    chip.setBounds (0, 0, 80, 24);
    const auto image = chip.createComponentSnapshot (chip.getLocalBounds(), false, 2.0f);
    // Counts pixels with any alpha at all, so faint glow counts like solid digits; at scale 2 the
    // snapshot is 160 x 48 pixels.
    int lit = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            lit += image.getPixelAt (x, y).getAlpha() > 0;
    EXPECT_GT (lit, 100);                              // digits and glow
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0); // no box
}
