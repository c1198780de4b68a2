#pragma once

#include <memory>
#include <vector>

#include "gui/EditorShell.h"
#include "gui/Knob.h"

namespace zo::gui
{
// The kit's stand-in editor for a product without its own: the shell with its
// default look and a knob for every parameter (a switch for each on/off one),
// laid out in rows: the first three large, the rest medium.
class GenericEditor : public EditorShell
{
public:
    static constexpr int defaultWidth = 860;
    static constexpr int defaultHeight = 629;

    // Its own window takes the keyboard's shortcuts.
    static Frame standardFrame()
    {
        Frame standard;
        standard.shortcuts = true;
        return standard;
    }

    explicit GenericEditor (core::ProcessorBase& processor, Theme theme = {}, Frame windowFrame = standardFrame());
    ~GenericEditor() override;

    const std::vector<std::unique_ptr<Knob>>& getKnobs() const noexcept { return knobs; }
    Knob* findKnob (const juce::String& parameterId) const;

private:
    class Switch;
    void layoutBody();

    std::vector<std::unique_ptr<Knob>> knobs;
    std::vector<juce::String> knobIds;
    std::vector<std::unique_ptr<Switch>> switches;
};
} // namespace zo::gui
