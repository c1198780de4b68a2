#pragma once

#include <functional>
#include <memory>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/ProcessorBase.h"
#include "gui/Grain.h"
#include "gui/LookAndFeel.h"
#include "gui/ScaledImage.h"
#include "gui/SettingsMenu.h"
#include "gui/Theme.h"
#include "gui/Translations.h"

namespace zo::gui
{
// The strip across the top of a kit editor: mark or title, preset stepping
// with the modified marker, the comparison slots, undo and redo, help and the
// settings menu.
class HeaderBar : public juce::Component, private juce::ChangeListener, private juce::Timer
{
public:
    // Product drawing of the help and settings buttons.
    class IconSkin
    {
    public:
        virtual ~IconSkin() = default;
        virtual void drawBackground (juce::Graphics&, juce::Rectangle<float> square, bool down, bool hovered) = 0;
        virtual int hitInset() const = 0;
        virtual bool replacesGlyph() const = 0;
    };

    // Product drawing of the preset row.
    class PresetSkin
    {
    public:
        virtual ~PresetSkin() = default;
        virtual void drawBox (juce::Graphics&, juce::Rectangle<float> bounds, bool down, bool hovered) = 0;
        virtual void drawArrow (juce::Graphics&, juce::Rectangle<float> bounds, int direction, bool hovered, bool down) = 0;
        virtual bool hidesArrowText() const = 0;
        virtual juce::Colour textColour() const = 0;
        virtual float textHeight() const = 0;
        virtual bool drawName (juce::Graphics&, juce::Rectangle<float> bounds, const juce::String& text, bool enabled) = 0;
    };

    class IconButton : public juce::Button
    {
    public:
        enum Kind
        {
            undo = 0,
            redo = 1,
            help = 2,
            settings = 3
        };
        IconButton (int kind, const juce::String& name, const Theme& theme);
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
        // The update dot in the top right corner of the square the button is drawn in.
        void paintBadge (juce::Graphics&, juce::Rectangle<float> square) const;
        bool hitTest (int x, int y) override;

        int kind;
        const Theme* theme;
        IconSkin* skin = nullptr;
        bool badge = false;
    };

    HeaderBar (core::ProcessorBase& processor, Theme theme);
    ~HeaderBar() override;

    std::function<void()> onPresetList;
    std::function<void()> onHelp;
    std::function<void (float)> onWindowSize;
    std::function<void (i18n::Lang)> onLanguage;
    // Where a product changes the settings menu's texts or adds its own
    // choices and items before the menu is built.
    std::function<void (settingsMenu::Content&)> onMenuContent;
    std::function<void (juce::Graphics&, juce::Rectangle<int>)> paintBackground;

    // How the header shows the product: the mark (the logo picture at this
    // height, or the title drawn as text; the product's name when empty),
    // undo/redo and A/B in the settings menu instead of the bar, the preset
    // name's case kept as saved, a note under the menu's title and the
    // maker's addresses in the menu.
    struct Style
    {
        bool titleAsText = false;
        juce::String title;
        juce::Image logo;
        float logoHeight = 27.0f;
        bool historyInMenu = false;
        bool keepPresetCase = false;
        juce::String menuNote;
        juce::String webSite { "https://zorvane.com" };
        juce::String supportEmail { "support@zorvane.com" };
    };
    // Where the header's parts sit, in design units: the margins, the icon
    // buttons and the extra component from the right, the preset row (arrows,
    // name box) in what is left beside the title.
    struct Layout
    {
        int leftMargin = 16, rightMargin = 16, topInset = 0;
        int iconSize = 28, iconGap = 8;
        int extraSize = 28, extraGap = 8;
        int arrowWidth = 20, arrowGap = 2, nameWidth = 106, rowHeight = 24, presetGap = 8;
    };

    // Each setting takes effect at once (the header lays itself out and shows it again).
    void setStyle (Style newStyle);
    const Style& getStyle() const noexcept { return style; }
    void setLayout (Layout newLayout);
    const Layout& getLayout() const noexcept { return layout; }
    // The language of the header's own texts and menu.
    void setLanguage (i18n::Lang lang) noexcept { uiLanguage = lang; }
    i18n::Lang getLanguage() const noexcept { return uiLanguage; }
    // What screen readers call the preset box (in the editor's language).
    void setPresetTitle (juce::String title);

    void setExtraComponent (juce::Component* component, int size);
    void setPresetSkin (PresetSkin* skin);
    void setIconSkin (IconSkin* skin);
    void setSettingsBadge (bool show);
    void refresh();
    // The kit's own settings menu content, and the menu the gear shows (the
    // content after onMenuContent).
    settingsMenu::Content settingsMenuContent();
    juce::PopupMenu buildSettingsMenu();
    void showSettingsMenu();

    int titleWidth() const;
    juce::String displayTitle() const;
    PresetSkin* getPresetSkin() const noexcept { return presetSkin; }

    juce::TextButton previousButton { "<" }, nextButton { ">" }, nameBox, slotA { "a" }, slotB { "b" };
    IconButton undoButton, redoButton, helpButton, settingsButton;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    class PresetLookAndFeel;

    void changeListenerCallback (juce::ChangeBroadcaster*) override { refresh(); }
    void timerCallback() override { refresh(); }
    void layoutDefault();
    void layoutCompact();
    void paintTitle (juce::Graphics&);
    void chooseSlot (int slot);
    void undoOrRedo (bool redo);

    core::ProcessorBase& processor;
    Theme theme;
    Style style;
    Layout layout;
    i18n::Lang uiLanguage = i18n::Lang::english;
    juce::String presetTitle;
    juce::Component* extraComponent = nullptr;
    PresetSkin* presetSkin = nullptr;
    std::unique_ptr<PresetLookAndFeel> presetLookAndFeel;
    IconSkin* iconSkin = nullptr;
    GrainCache grain;
    ScaledImage logoCache, markCache;
};
} // namespace zo::gui
