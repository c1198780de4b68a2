#pragma once

#include <memory>
#include <juce_gui_basics/juce_gui_basics.h>

#include "core/ProcessorBase.h"
#include "gui/Grain.h"
#include "gui/RoundToggle.h"
#include "gui/ScaledImage.h"
#include "gui/Theme.h"

namespace zo::gui
{
// The strip along the bottom of a kit editor: bypass (and delta, when the
// product has it) and the maker's mark with the byline and version.
class BottomBar : public juce::Component
{
public:
    static constexpr const char* byline = "audio tools that make room";

    BottomBar (core::ProcessorBase& processor, Theme theme);

    // The product's line beside the mark (the kit's byline when empty),
    // drawn as a picture of this height where there is one.
    void setFooter (juce::String text, juce::Image image = {}, float imageHeight = 27.0f);

    RoundToggle& getBypassToggle() noexcept { return *bypassToggle; }
    RoundToggle* getDeltaToggle() noexcept { return deltaToggle.get(); }
    // Where the mark starts: after the toggles.
    int markX() const noexcept { return deltaToggle != nullptr ? 90 : 54; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    core::ProcessorBase* processor;
    Theme theme;
    ScaledImage imageCache;
    GrainCache grain;
    juce::String footerText;
    juce::Image footerImage;
    float footerImageHeight = 27.0f;
    std::unique_ptr<RoundToggle> bypassToggle;
    std::unique_ptr<RoundToggle> deltaToggle;
};
} // namespace zo::gui
