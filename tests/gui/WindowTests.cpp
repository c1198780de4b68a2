// The editor in a real window on the test's X display: resizing through the
// corner, keyboard focus after clicks, and what reaches the screen.
#include <gtest/gtest.h>

#include "KitTestSupport.h"
#include "gui/UserSettings.h"

using namespace zo::gui;

namespace
{
// Puts a fresh editor on the desktop for each test. The editor refers to the processor, so
// TearDown destroys it while the processor is still alive.
struct Window : ::testing::Test
{
    kittest::TestProcessor processor;
    std::unique_ptr<GenericEditor> editor;

    void SetUp() override
    {
        // The scale file and the scale in the state are both reset before the editor is built, so
        // a size left by another test cannot change the 860 by 629 the tests count on.
        settings::scaleFile (kittest::TestProcessor::company, kittest::TestProcessor::product).deleteFile();
        processor.getStateManager().setEditorScale (1.0f);
        editor = std::make_unique<GenericEditor> (processor);
        editor->setTopLeftPosition (20, 20);
        editor->addToDesktop (juce::ComponentPeer::windowHasDropShadow);
        editor->setVisible (true);
        kittest::pumpMessages (200);
    }
    void TearDown() override
    {
        editor->removeFromDesktop();
        editor.reset();
        kittest::pumpMessages (50);
    }
};
// The window system may hand focus around for a moment after a window
// appears: grab until it stays.
bool focusSettlesOn (juce::Component& component)
{
    // At most 50 rounds of 20 ms, about a second, before giving up.
    for (int i = 0; i < 50; ++i)
    {
        if (juce::Component::getCurrentlyFocusedComponent() != &component)
            component.grabKeyboardFocus();
        kittest::pumpMessages (20);
        // Focus counts from the fifth round on, after about 100 ms, so an early grab that is taken
        // away again does not pass.
        if (juce::Component::getCurrentlyFocusedComponent() == &component && i > 3)
            return true;
    }
    return false;
}
} // namespace

TEST_F (Window, OpensOnTheDisplayAtBaseSize)
{
    ASSERT_NE (editor->getPeer(), nullptr);
    EXPECT_TRUE (editor->isShowing());
    EXPECT_EQ (editor->getPeer()->getBounds().getWidth(), 860);
    EXPECT_EQ (editor->getPeer()->getBounds().getHeight(), 629);
}

TEST_F (Window, CornerDragScalesTheWholeFrameKeepingTheAspectRatio)
{
    auto* corner = editor->getCorner();
    ASSERT_NE (corner, nullptr);
    struct Case
    {
        float dx, dy;
        int width, height;
    };
    // Width follows the drag: 430 is half of 860, so the scale is 1.5, giving 1290 by 943.5. The
    // height lands on a whole pixel, hence the tolerance of 1 below.
    const Case cases[] = {
        { 430.0f, 0.0f, 1290, 943 },      // 1.5
        { 5000.0f, 5000.0f, 1720, 1258 }, // capped at 2.0
        { -5000.0f, -5000.0f, 645, 471 }, // floored at 0.75
    };
    for (const auto& c : cases)
    {
        // Back to base size, so each drag distance counts from the same width and not from the
        // last case's result.
        editor->setSize (860, 629);
        const juce::Point<float> start { 8.0f, 8.0f };
        kittest::drag (*corner, start, { { c.dx / 2.0f, c.dy / 2.0f }, { c.dx, c.dy } });
        kittest::pumpMessages (50);
        EXPECT_NEAR (editor->getWidth(), c.width, 1) << c.dx;
        EXPECT_NEAR (editor->getHeight(), c.height, 1) << c.dx;
        // Whole-pixel sizes bend the ratio a little: 645 / 471 is 1.3694 against 1.3672, a
        // difference of 0.0022 that still fits.
        EXPECT_NEAR ((double) editor->getWidth() / editor->getHeight(), 860.0 / 629.0, 0.003);
        // The content is enlarged by a transform and not laid out anew, so at 1290 wide its factor
        // is 1.5.
        EXPECT_NEAR (editor->getContent().getTransform().mat00, editor->getWidth() / 860.0f, 1e-5);
        EXPECT_EQ (editor->getCorner()->getRight(), editor->getWidth() - 2);
    }
}

TEST_F (Window, ClicksGiveTheShellTheKeyboardExceptInTextFields)
{
    editor->getPresetPanel().setVisible (true);
    auto& field = editor->getPresetPanel().getNameField();
    // The field must really hold the focus first, or the click on it would prove nothing.
    ASSERT_TRUE (focusSettlesOn (field));
    editor->mouseDown (kittest::mouseAt (field, { 5, 5 }, { 5, 5 }));
    // Passing false leaves children out, so this asks about the editor itself and not the field
    // inside it.
    EXPECT_FALSE (editor->hasKeyboardFocus (false));

    // Hiding the panel and dropping the focus makes the second click start with the focus nowhere,
    // so the editor can only have it through that click.
    editor->getPresetPanel().setVisible (false);
    editor->unfocusAllComponents();
    kittest::pumpMessages (20);
    editor->mouseDown (kittest::mouseAt (editor->getBody(), { 5, 5 }, { 5, 5 }));
    kittest::pumpMessages (50);
    EXPECT_TRUE (editor->hasKeyboardFocus (false));
}

TEST_F (Window, SnapshotOfTheOpenWindowShowsHeaderBodyAndFooter)
{
    // Paints the component into an image, so other windows on the display cannot cover the sampled
    // points.
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    EXPECT_EQ (image.getPixelAt (20, 300).withAlpha ((juce::uint8) 255), juce::Colour (0xff3c3e42)); // window fill
    EXPECT_EQ (image.getPixelAt (400, 2), juce::Colour (0xff36383b));                                // header
    EXPECT_EQ (image.getPixelAt (700, 620), juce::Colour (0xff36383b));                              // footer
}
