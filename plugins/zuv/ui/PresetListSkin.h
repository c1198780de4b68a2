#pragma once

#include <memory>

#include "gui/PresetPanel.h"

namespace zo::plugins::zuv::ui
{
// The preset list as a glass panel: glowing dot at the current preset, an
// orange wash on the selected row, a tag on the user's own presets. The
// texts come already translated and cased as they are shown.
std::unique_ptr<gui::PresetListSkin> makePresetListSkin (const juce::String& saveText, const juce::String& deleteText,
                                                         const juce::String& placeholderText, const juce::String& userTag,
                                                         gui::PresetPanelTexts texts);
} // namespace zo::plugins::zuv::ui
