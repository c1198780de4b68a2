#pragma once

#include <vector>
#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/ScaledImage.h"
#include "gui/Shadows.h"
#include "gui/Theme.h"
#include "plugins/zuv/ui/ZuvFonts.h"

namespace zo::plugins::zuv::ui
{
// A cream capsule with its caption, as on the update prompt. The component
// keeps 8 units around the face for the shadows; only the face takes clicks.
class CapsuleButton : public juce::Button
{
public:
    static constexpr int shadowMargin = 8;

    // The theme is the owner's and must outlive the button.
    CapsuleButton (const juce::String& name, const gui::Theme& theme);

    // Room for the caption, at least 64 wide, plus the shadow margins.
    int preferredWidth() const;

    bool hitTest (int x, int y) override;

protected:
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    const gui::Theme* theme;
    gui::ImageShadow outerShadow, innerShadow;
    juce::Image capsuleImage;
    gui::ScaledImage capsuleCache;
    juce::SharedResourcePointer<ZuvFonts> fonts;
};

// Lays out a row of capsules in the area: the listed ones from the left (a
// null entry takes no room), the right one at the right end. The row spans
// the area plus the shadow margins; when the buttons need more, all shrink
// in proportion.
void layoutCapsuleRow (const std::vector<CapsuleButton*>& buttons, CapsuleButton* rightButton, juce::Rectangle<int> area);

namespace glass
{
// A small round check box; its owner's onClick sets ticked and repaints.
class Tick : public juce::Button
{
public:
    explicit Tick (const juce::String& name);

    bool ticked = false;

protected:
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};
} // namespace glass
} // namespace zo::plugins::zuv::ui
