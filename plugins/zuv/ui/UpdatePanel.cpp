/*
 * Draws the update prompt, a card centred over the dimmed window, and turns clicks and keys into
 * the callbacks onInstall, onClose and onDontAskChanged. The mode decides the body text and which
 * buttons show, and setMode lays them out again because the button row differs between modes.
 * resized leaves the tick's label area for paint to use, while the card and row rectangles are
 * computed afresh from the current size. Both install and dismiss end by hiding the panel and
 * calling onClose.
 */
#include "plugins/zuv/ui/UpdatePanel.h"

#include "plugins/zuv/ui/GlassDrawing.h"
#include "plugins/zuv/ui/ZuvPalette.h"

namespace zo::plugins::zuv::ui
{
namespace
{
// cardMargin is the least space between card and window edge; the other distances apply inside the
// card.
constexpr int cardMargin = 16;
constexpr int sideMargin = 20;
constexpr int titleTop = 16;
constexpr int titleHeight = 20;
constexpr int bodyGap = 8;
constexpr int rowHeight = 30;
constexpr int bottomMargin = 16;
constexpr int tickSize = 30;

juce::String fromUtf8 (const std::string& text)
{
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}
} // namespace

UpdatePanel::UpdatePanel (const gui::Theme& t, float windowCornerRadius)
    : yesButton ("update yes", t), noButton ("update no", t), closeButton ("update close", t), theme (&t),
      cornerRadius (windowCornerRadius), cardShadow (gui::ShadowSpec { juce::Colours::black.withAlpha (0.55f), 18, 0, 6 })
{
    setName ("update panel");
    setWantsKeyboardFocus (true);
    // Added hidden; setMode below shows those that belong to the mode.
    for (auto* c : std::initializer_list<juce::Component*> { &yesButton, &noButton, &closeButton, &tick })
        addChildComponent (c);
    yesButton.onClick = [this] { install(); };
    noButton.onClick = [this] { dismiss(); };
    closeButton.onClick = [this] { dismiss(); };
    tick.onClick = [this] { toggleTick(); };
    // Gives the panel complete texts and a valid mode before its owner sets either. The resized
    // calls this causes run at zero size, which the clamps in the geometry methods allow.
    setTexts (i18n::textsFor (0), 0);
    setMode (looking);
}

UpdatePanel::~UpdatePanel() = default;

// The title and buttons are upper-cased by the language's own rules, so a Turkish i becomes İ. The
// body texts keep their case, and the tick's label gets only a capital first letter.
void UpdatePanel::setTexts (const i18n::Table& table, int language)
{
    const auto upper = [language] (const char8_t* field) { return fromUtf8 (i18n::toUpperFor (i18n::utf8 (field), language)); };
    const auto plain = [] (const char8_t* field) { return fromUtf8 (std::string (i18n::utf8 (field))); };
    title = upper (table.update);
    availableText = plain (table.updateAvailable);
    upToDateText = plain (table.upToDate);
    noConnectionText = plain (table.noConnection);
    lookingText = plain (table.lookingForUpdates);
    yesButton.setButtonText (upper (table.yes));
    noButton.setButtonText (upper (table.no));
    closeButton.setButtonText (upper (table.close));
    tickLabel = fromUtf8 (i18n::capitaliseFor (i18n::utf8 (table.doNotAskAgain), language));
    // The panel paints the label itself, so the tick needs the text as its title for
    // accessibility.
    tick.setTitle (tickLabel);
    resized();
    repaint();
}

void UpdatePanel::setMode (int mode)
{
    // A mode outside the range becomes the nearest end of it.
    panelMode = juce::jlimit ((int) available, (int) looking, mode);
    const bool offer = panelMode == available;
    yesButton.setVisible (offer);
    noButton.setVisible (offer);
    tick.setVisible (offer);
    closeButton.setVisible (! offer);
    resized();
    repaint();
}

// bodyText inserts the version at paint time, so a repaint is enough and no text has to be
// rebuilt.
void UpdatePanel::setRelease (const update::Release& newRelease)
{
    release = newRelease;
    repaint();
}

void UpdatePanel::setDontAsk (bool ticked)
{
    tick.ticked = ticked;
    // No notification is sent, so setting the tick from code does not count as a click. The ticked
    // field and the toggle state must stay equal.
    tick.setToggleState (ticked, juce::dontSendNotification);
    tick.repaint();
}

juce::String UpdatePanel::bodyText() const
{
    switch (panelMode)
    {
        case available: return availableText.replace ("%s", release.version);
        case upToDate: return upToDateText;
        case noConnection: return noConnectionText;
        default: return lookingText;
    }
}

// The card shrinks with the window but never below zero: a width of 20 gives 20 - 32 = -12, which
// becomes 0.
juce::Rectangle<int> UpdatePanel::getCardBounds() const
{
    const int w = juce::jmax (0, juce::jmin (getWidth() - 2 * cardMargin, maxCardWidth));
    const int h = juce::jmax (0, juce::jmin (getHeight() - 2 * cardMargin, maxCardHeight));
    return getLocalBounds().withSizeKeepingCentre (w, h);
}

// The row sits at the card's bottom and gives up height before it would cover the title. A card 70
// high leaves 70 - 16 - 20 - 16 = 18 for the row instead of 30, so it starts right under the
// title.
juce::Rectangle<int> UpdatePanel::buttonRow() const
{
    const auto card = getCardBounds();
    const int h = juce::jmin (rowHeight, juce::jmax (0, card.getHeight() - titleTop - titleHeight - bottomMargin));
    return { card.getX() + sideMargin, card.getBottom() - bottomMargin - h, juce::jmax (0, card.getWidth() - 2 * sideMargin), h };
}

void UpdatePanel::resized()
{
    const auto row = buttonRow();
    if (panelMode == available)
    {
        ui::layoutCapsuleRow ({ &yesButton, &noButton }, nullptr, row);
        // The capsules' bounds include their shadow margins.
        const int tickX = juce::jmin (noButton.getRight(), row.getRight() - tickSize);
        tick.setBounds (tickX, row.getCentreY() - tickSize / 2, tickSize, tickSize);
        tickLabelArea = { tick.getX() + tickSize, row.getY(), juce::jmax (0, row.getRight() - tick.getX() - tickSize),
                          row.getHeight() };
    }
    else
    {
        ui::layoutCapsuleRow ({ &closeButton }, nullptr, row);
        // Emptied so that no label area remains from the offer.
        tickLabelArea = {};
    }
}

void UpdatePanel::paint (juce::Graphics& g)
{
    const auto dim = theme->windowFill.withAlpha ((juce::uint8) 0xd1);
    const auto area = getLocalBounds().toFloat();
    g.setColour (dim);
    if (cornerRadius > 0.0f)
    {
        juce::Path cover;
        // Only the two bottom corners are rounded, to match the window's shape; the top edge stays
        // square.
        cover.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), cornerRadius, cornerRadius, false,
                                   false, true, true);
        g.fillPath (cover);
    }
    else
    {
        g.fillRect (area);
    }

    const auto card = getCardBounds().toFloat();
    if (card.isEmpty())
        return;
    juce::Path cardPath;
    cardPath.addRoundedRectangle (card, 10.0f);
    // Drawn before the glass, which then covers the part of the shadow under the card.
    cardShadow.render (g, cardPath);
    ui::paintGlassPanel (g, card, 10.0f);

    const juce::Rectangle<float> titleArea (card.getX() + sideMargin, card.getY() + titleTop,
                                            juce::jmax (0.0f, card.getWidth() - 2.0f * sideMargin), (float) titleHeight);
    ui::paintOrangeLabel (g, title, titleArea, 11.5f, juce::Justification::centredLeft);

    const auto row = buttonRow();
    // The gap under the title shrinks when the row is close. With the title ending at 36 and the
    // row at 80, the body runs from 44 to 72; with the row at 40 it starts at 40 and has no
    // height.
    const float bodyTop =
        titleArea.getBottom() + juce::jmin ((float) bodyGap, juce::jmax (0.0f, (float) row.getY() - titleArea.getBottom()));
    const auto bodyArea = juce::Rectangle<float> (titleArea.getX(), bodyTop, titleArea.getWidth(),
                                                  juce::jmax (0.0f, (float) row.getY() - bodyGap - bodyTop))
                              .toNearestInt();
    g.setColour (ui::palette::menuText);
    g.setFont (fonts->font (13.0f));
    // At most three lines, squeezed to no less than 85 % of their width before the text is cut
    // short.
    g.drawFittedText (bodyText(), bodyArea, juce::Justification::topLeft, 3, 0.85f);

    if (panelMode == available && ! tickLabelArea.isEmpty())
    {
        g.setColour (ui::palette::dimText);
        g.setFont (fonts->font (12.0f));
        g.drawText (tickLabel, tickLabelArea.withTrimmedLeft (4), juce::Justification::centredLeft, true);
    }
}

// Hidden before onClose runs, so the callback already finds the panel closed.
void UpdatePanel::dismiss()
{
    setVisible (false);
    if (onClose)
        onClose();
}

void UpdatePanel::install()
{
    // The address is handed over before dismiss, so onInstall runs ahead of onClose. The panel
    // closes even if no onInstall is set.
    if (onInstall)
        onInstall (release.addressToOpen());
    dismiss();
}

void UpdatePanel::toggleTick()
{
    // Flips the state first, so the callback below reports the new value.
    setDontAsk (! tick.ticked);
    repaint();
    if (onDontAskChanged)
        onDontAskChanged (tick.ticked);
}

// A press on the dimmed area closes the panel in every mode, also while it is still looking; a
// press on the card itself does nothing.
void UpdatePanel::mouseDown (const juce::MouseEvent& event)
{
    if (! getCardBounds().contains (event.getPosition()))
        dismiss();
}

// Returning false leaves the key to the parent components. That includes Escape and Return with a
// modifier held, and Return when there is no offer to accept.
bool UpdatePanel::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! key.getModifiers().isAnyModifierKeyDown())
    {
        dismiss();
        return true;
    }
    // Return answers the question with its first button, as in any dialog.
    if (key.getKeyCode() == juce::KeyPress::returnKey && ! key.getModifiers().isAnyModifierKeyDown() && yesButton.isVisible())
    {
        install();
        return true;
    }
    return false;
}
} // namespace zo::plugins::zuv::ui
