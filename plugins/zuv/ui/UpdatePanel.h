#pragma once

#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/Shadows.h"
#include "gui/Theme.h"
#include "plugins/zuv/ui/CapsuleButton.h"
#include "plugins/zuv/ui/ProductTexts.h"
#include "plugins/zuv/ui/ZuvFonts.h"
#include "plugins/zuv/update/Release.h"

namespace zo::plugins::zuv::ui
{
// The update prompt: a dimmed cover over the editor's body with a glass card
// that offers a newer release, or says that ZUV is up to date, that the feed
// could not be reached, or that it is still looking.
class UpdatePanel : public juce::Component
{
public:
    enum Mode
    {
        available = 0,
        upToDate = 1,
        noConnection = 2,
        looking = 3
    };

    static constexpr int maxCardWidth = 480;
    static constexpr int maxCardHeight = 170;

    // The theme is the owner's and must outlive the panel.
    UpdatePanel (const gui::Theme& theme, float windowCornerRadius);
    ~UpdatePanel() override;

    void setTexts (const i18n::Table& table, int languageIndex);
    void setMode (int mode);
    int getMode() const noexcept { return panelMode; }
    void setRelease (const update::Release& release);
    const update::Release& getRelease() const noexcept { return release; }
    void setDontAsk (bool ticked);
    bool getDontAsk() const noexcept { return tick.ticked; }

    juce::Rectangle<int> getCardBounds() const;
    juce::String getTitle() const { return title; }
    // The sentence the card shows in the current mode.
    juce::String bodyText() const;

    std::function<void (const juce::String& installer)> onInstall;
    std::function<void (bool dontAsk)> onDontAskChanged;
    std::function<void()> onClose;

    ui::CapsuleButton yesButton, noButton, closeButton;
    ui::glass::Tick tick { "update ask" };

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    void dismiss();
    void install();
    void toggleTick();
    juce::Rectangle<int> buttonRow() const;

    const gui::Theme* theme;
    float cornerRadius;
    int panelMode = looking;
    update::Release release;
    juce::String title, availableText, upToDateText, noConnectionText, lookingText, tickLabel;
    juce::Rectangle<int> tickLabelArea;
    gui::DropShadow cardShadow;
    juce::SharedResourcePointer<ui::ZuvFonts> fonts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdatePanel)
};
} // namespace zo::plugins::zuv::ui
