#pragma once

#include <juce_core/juce_core.h>

// Where a maker's per-user files live: <appdata>/<company>/ holds what all
// its products share (language, diagnostics), <appdata>/<company>/<product>/
// one product's own files (presets, window scale, update state).
namespace zo::core::folders
{
// An invalid File when there is no per-user folder or no company name.
juce::File companyFolder (const juce::String& company);
// An invalid File when there is no company folder or no product name.
juce::File productFolder (const juce::String& company, const juce::String& product);
} // namespace zo::core::folders
