#pragma once

#include <optional>
#include <juce_core/juce_core.h>

#include "gui/Translations.h"

namespace zo::gui::settings
{
// The company-wide interface language: <appdata>/<company>/language.txt.
juce::File languageFile (const juce::String& company);
// One product's window scale: <appdata>/<company>/<product>/ui-scale.txt.
juce::File scaleFile (const juce::String& company, const juce::String& product);

// English when the file is missing, unreadable or says something else.
i18n::Lang readLanguage (const juce::File& file);
bool writeLanguage (const juce::File& file, i18n::Lang lang);

// The stored scale when the file holds a number within [0.74, 2.01], clamped
// to [0.75, 2.0]; nothing otherwise.
std::optional<float> readScale (const juce::File& file);
bool writeScale (const juce::File& file, float scale);

// The first maxBytes of a small settings file ("" when missing, unreadable or
// anything but a regular file; every valid one is a few bytes); a huge file
// is never read whole, a pipe never waited on.
juce::String readSmallText (const juce::File& file, size_t maxBytes = 256);
// Writes text with CR LF line ends whole or not at all (a temporary file that
// replaces the target once written), creating the folder first. False, with
// the old file untouched, when anything failed.
bool writeSmallText (const juce::File& file, const juce::String& text);
} // namespace zo::gui::settings
