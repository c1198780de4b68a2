#pragma once

#include <functional>
#include <memory>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/ProcessorBase.h"
#include "gui/BottomBar.h"
#include "gui/FocusRing.h"
#include "gui/Grain.h"
#include "gui/HeaderBar.h"
#include "gui/LookAndFeel.h"
#include "gui/ParameterMenu.h"
#include "gui/PresetPanel.h"
#include "gui/Theme.h"
#include "gui/TooltipLayer.h"
#include "gui/Translations.h"
#include "gui/Typography.h"
#include "gui/VBlankFallback.h"

namespace zo::gui
{
// A product's window around its body, given to the constructor.
struct ShellFrame
{
    int headerHeight = 56;
    int footerHeight = 44; // 0: no bottom bar
    // Rounded window corners, with this colour outside them (the host's
    // window shows through where it is transparent).
    float cornerRadius = 0.0f;
    juce::Colour outside { 0x00000000 };
    // The body's picture runs on under the header (it paints the
    // header's background): the bypass scrim then covers both.
    bool headerOnBody = false;
    juce::Rectangle<int> presetPanel; // empty: centred under the header
    bool shortcuts = false;           // undo, redo and help from the keyboard
};

// The base of every kit editor: a fixed base coordinate system scaled as a
// whole to the window, the header and bottom bars, the preset panel, the
// bypass scrim, tooltips, the resize corner, the UI heartbeat, and the stored
// window scale and interface language. A product editor adds its controls to
// the body; how its window is framed it says once, in a Frame.
class EditorShell : public juce::AudioProcessorEditor
{
public:
    using Frame = ShellFrame;

    static constexpr float minScale = 0.75f;
    static constexpr float maxScale = 2.0f;
    static constexpr int beatIntervalMs = 500;
    static constexpr int saveDelayMs = 600;

    EditorShell (core::ProcessorBase& processorBase, Theme theme, int baseWidth, int baseHeight, Frame frame = {});
    ~EditorShell() override;

    void setBaseHeight (int newBaseHeight);
    void setOverlay (juce::Component* newOverlay);
    void setLanguage (i18n::Lang lang);
    i18n::Lang getLanguage() const noexcept { return uiLanguage; }

    int getBaseWidth() const noexcept { return baseWidth; }
    int getBaseHeight() const noexcept { return baseHeight; }
    float currentScale() const noexcept;

    juce::File scaleFile() const;
    juce::File languageFile() const;
    void saveWindowScale();

    // Called when a setting the user just changed (window size, language)
    // could not be stored; it still applies while the editor is open.
    std::function<void()> onSettingNotSaved;

    // The words of every control's right-click menu, in the editor's language:
    // the controls are handed these (they change in place).
    const ParameterMenuTexts& getParameterMenuTexts() const noexcept { return parameterMenuTexts; }
    void setParameterMenuTexts (ParameterMenuTexts texts) { parameterMenuTexts = std::move (texts); }

    HeaderBar& getHeader() noexcept { return header; }
    FocusRing& getFocusRing() noexcept { return focusRing; }
    BottomBar& getFooter() noexcept { return footer; }
    PresetPanel& getPresetPanel() noexcept { return presetPanel; }
    TooltipLayer& getTooltips() noexcept { return tooltips; }
    juce::Component& getContent() noexcept { return content; }
    juce::Component& getBody() noexcept { return body; }
    juce::Component& getScrim() noexcept { return scrim; }
    juce::Component* getCorner() const noexcept { return corner.get(); }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void resized() override;

protected:
    class Scrim : public juce::Component
    {
    public:
        void paint (juce::Graphics&) override;
        const Theme* theme = nullptr;
        float cornerRadius = 0.0f;
        bool roundTop = false;
    };

    class Corner : public juce::ResizableCornerComponent
    {
    public:
        Corner (juce::Component* owner, juce::ComponentBoundsConstrainer* limits, const Theme& theme);
        void paint (juce::Graphics&) override;
        const Theme* theme;
        bool showMarks = true;
    };

    class UiBeatTimer : public juce::Timer
    {
    public:
        void timerCallback() override;
    };

    class DebounceTimer : public juce::Timer
    {
    public:
        void timerCallback() override
        {
            stopTimer();
            if (action)
                action();
        }
        std::function<void()> action;
    };

    core::ProcessorBase& processorBase;
    Theme theme;
    juce::SharedResourcePointer<TypefaceCache> typefaces;
    LookAndFeel lookAndFeel;
    int baseWidth, baseHeight;
    const Frame frame;
    GrainCache grain;
    bool constructing = false;
    UiBeatTimer beatTimer;
    DebounceTimer saveDebounce;
    VBlankFallback repaintsWithoutVBlank { *this };
    juce::Component content;
    juce::Component body;
    Scrim scrim;
    HeaderBar header;
    BottomBar footer;
    PresetPanel presetPanel;
    TooltipLayer tooltips;
    FocusRing focusRing;
    i18n::Lang uiLanguage = i18n::Lang::english;
    juce::Component* overlay = nullptr;
    std::unique_ptr<Corner> corner;
    std::unique_ptr<juce::ParameterAttachment> bypassAttachment;
    ParameterMenuTexts parameterMenuTexts;

private:
    void layoutFrame();
    void applyResizeLimits();
    void toggleHelpMode();
    void setWindowScale (float scale);
};
} // namespace zo::gui
