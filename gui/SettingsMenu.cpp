#include "gui/SettingsMenu.h"

#include <cmath>

#include "core/WebAddress.h"

namespace zo::gui::settingsMenu
{
namespace
{
// The small icons beside the web-site and support items.
std::unique_ptr<juce::Drawable> globeIcon (juce::Colour colour)
{
    juce::Path p;
    p.addEllipse (1.0f, 1.0f, 12.0f, 12.0f);
    p.addEllipse (4.5f, 1.0f, 5.0f, 12.0f);
    p.startNewSubPath (1.0f, 7.0f);
    p.lineTo (13.0f, 7.0f);
    auto icon = std::make_unique<juce::DrawablePath>();
    icon->setPath (p);
    icon->setFill (juce::Colours::transparentBlack);
    icon->setStrokeFill (colour);
    icon->setStrokeType (juce::PathStrokeType (1.1f));
    return icon;
}

std::unique_ptr<juce::Drawable> envelopeIcon (juce::Colour colour)
{
    juce::Path p;
    p.addRoundedRectangle (1.0f, 3.0f, 12.0f, 8.5f, 1.5f);
    p.startNewSubPath (1.5f, 3.8f);
    p.lineTo (7.0f, 8.0f);
    p.lineTo (12.5f, 3.8f);
    auto icon = std::make_unique<juce::DrawablePath>();
    icon->setPath (p);
    icon->setFill (juce::Colours::transparentBlack);
    icon->setStrokeFill (colour);
    icon->setStrokeType (juce::PathStrokeType (1.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return icon;
}

} // namespace

bool isCurrentSize (float scale, int percent) noexcept
{
    return std::abs (scale - (float) percent / 100.0f) < 0.04f;
}

juce::String latencyText (const juce::String& latencyWord, const juce::String& samplesWord, int latencySamples, double sampleRate)
{
    auto text = latencyWord + ": " + juce::String (latencySamples) + " " + samplesWord;
    if (sampleRate > 0.0)
        text << "  (" << juce::String ((double) latencySamples * 1000.0 / sampleRate, 2) << " ms)";
    return text;
}

juce::PopupMenu::Item webSiteItem (const juce::String& address, juce::Colour iconColour)
{
    juce::PopupMenu::Item item (address.fromFirstOccurrenceOf ("://", false, false));
    item.image = globeIcon (iconColour);
    item.action = [address] { core::openAddress (address); };
    return item;
}

juce::PopupMenu::Item supportItem (const juce::String& label, const juce::String& email, juce::Colour iconColour)
{
    juce::PopupMenu::Item item (label + ": " + email);
    item.image = envelopeIcon (iconColour);
    item.action = [email] { core::openAddress ("mailto:" + email); };
    return item;
}
} // namespace zo::gui::settingsMenu
