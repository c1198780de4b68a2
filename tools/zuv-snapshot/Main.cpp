// zuv-snapshot: renders ZUV's editor to a PNG without opening a window, over
// a real processor that has just played a few seconds of a chord pad keyed by
// a kick-and-voice sidechain, so the spectrum shows a live picture.
//
//   zuv-snapshot out.png [--scale 2] [--language en|de|tr|es|it|ru] [--advanced]
//                        [--engine shape|level|focus] [--bypass] [--delta] [--presets] [--help-mode]
//                        [--tooltip CONTROL] [--kit [--knob-style 0..5]] [--newer-release X.Y.Z]
//                        [--keyboard-focus CONTROL] [--settings-menu]
//
// CONTROL is a control's parameter id ("amount", "freeze", ...) or "advanced".
// --kit renders the editor kit's generic editor instead of ZUV's own.
// --newer-release shows the editor as after a check that found that release
// (the settings button's dot, the menu's update entry).
// --keyboard-focus opens the editor in a window (a display is needed) and
// gives the control the keyboard focus as Tab would, ring and all.
// --settings-menu opens the editor in a window (a display is needed) and draws
// the settings menu over it with its engine submenu open.
// The editor reads and writes its settings files under a temporary
// application-data folder, so a snapshot never touches the user's own.
#include <cstdlib>
#include <iostream>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "core/FileSystem.h"
#include "gui/GenericEditor.h"
#include "gui/UserSettings.h"
#include "plugins/zuv/Processor.h"
#include "plugins/zuv/params/ParamTable.h"
#include "plugins/zuv/ui/Editor.h"
#include "tools/demo/DemoAudio.h"

namespace juce
{
// JUCE's own single-step dispatcher.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
int usage()
{
    std::cerr << "usage: zuv-snapshot OUT.png [--scale S] [--language en|de|tr|es|it|ru] [--advanced]\n"
                 "                    [--engine shape|level|focus] [--bypass] [--delta] [--presets] [--help-mode]\n"
                 "                    [--tooltip CONTROL] [--kit [--knob-style N]] [--newer-release X.Y.Z]\n"
                 "                    [--keyboard-focus CONTROL] [--settings-menu]\n";
    return 2;
}

// The engine parameter's choices, as --engine names them.
juce::StringArray engineChoices()
{
    juce::StringArray names;
    for (const char* choice : zo::plugins::zuv::params::engineChoices)
        names.add (juce::String (choice).toLowerCase());
    return names;
}

struct Options
{
    juce::File output;
    float scale = 1.0f;
    juce::String language = "en";
    juce::String engine;
    bool advanced = false, bypass = false, delta = false, presets = false, helpMode = false, kit = false, settingsMenu = false;
    juce::String tooltipFor, focusFor;
    int knobStyle = -1;
    juce::String newerRelease;
};

bool parse (int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        auto next = [&] { return i + 1 < argc ? juce::String (argv[++i]) : juce::String(); };
        if (arg == "--scale")
            options.scale = next().getFloatValue();
        else if (arg == "--language")
            options.language = next();
        else if (arg == "--engine")
            options.engine = next();
        else if (arg == "--advanced")
            options.advanced = true;
        else if (arg == "--bypass")
            options.bypass = true;
        else if (arg == "--delta")
            options.delta = true;
        else if (arg == "--presets")
            options.presets = true;
        else if (arg == "--help-mode")
            options.helpMode = true;
        else if (arg == "--tooltip")
            options.tooltipFor = next();
        else if (arg == "--kit")
            options.kit = true;
        else if (arg == "--knob-style")
            options.knobStyle = next().getIntValue();
        else if (arg == "--newer-release")
            options.newerRelease = next();
        else if (arg == "--keyboard-focus")
            options.focusFor = next();
        else if (arg == "--settings-menu")
            options.settingsMenu = true;
        else if (arg.startsWith ("--") || options.output != juce::File())
            return false;
        else
            options.output = juce::File::getCurrentWorkingDirectory().getChildFile (arg);
    }
    const bool engineOk = options.engine.isEmpty() || engineChoices().contains (options.engine, true);
    return options.output != juce::File() && options.scale >= 0.75f && options.scale <= 2.0f && engineOk;
}

// Plays the demo through the processor, handing the spectrum a frame every
// 32 ms of audio as its timer would.
void playDemo (zo::plugins::zuv::Processor& processor, zo::plugins::zuv::ui::SpectrumView* spectrum)
{
    constexpr double rate = 48000.0;
    constexpr int block = 512;
    // End a quarter beat after a kick, while the cut is deep.
    const int samples = (int) (rate * 2.625);
    const auto track = zuvdemo::chordPad (rate, samples, 0.25f);
    const auto side = zuvdemo::kickAndVoice (rate, samples, 0.5f);

    auto layout = processor.getBusesLayout();
    layout.inputBuses.getReference (1) = juce::AudioChannelSet::stereo();
    processor.setBusesLayout (layout);
    processor.prepareToPlay (rate, block);
    juce::MidiBuffer midi;
    double clockMs = 0.0;
    for (int pos = 0, blocks = 0; pos < samples; pos += block, ++blocks)
    {
        const int len = std::min (block, samples - pos);
        juce::AudioBuffer<float> buffer (processor.getTotalNumInputChannels(), len);
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            buffer.copyFrom (c, 0, (c < 2 ? track : side).data() + pos, len);
        processor.processBlock (buffer, midi);
        clockMs += len * 1000.0 / rate;
        if (spectrum != nullptr && blocks % 3 == 2)
            spectrum->tick (clockMs);
    }
    if (spectrum != nullptr)
        spectrum->tick (clockMs + 1.0);
}

juce::Component* controlNamed (zo::plugins::zuv::ui::Editor& editor, const juce::String& name)
{
    const auto c = editor.controls();
    const std::pair<const char*, juce::Component*> named[] = {
        { "amount", c.amount },
        { "lowCut", c.lowCut },
        { "highCut", c.highCut },
        { "pan", c.pan },
        { "attack", c.attack },
        { "release", c.release },
        { "levelAttack", c.levelAttack },
        { "levelRelease", c.levelRelease },
        { "focusAttack", c.focusAttack },
        { "focusRelease", c.focusRelease },
        { "smooth", c.smooth },
        { "freeze", c.freeze },
        { "mode", c.mode },
        { "scAudition", c.audition },
        { "delta", c.delta },
        { "bypass", c.bypass },
        { "advanced", c.advanced },
        { "lowCutLine", editor.getSpectrum().handleOf (zo::plugins::zuv::ui::spectrum::CutLine::low) },
        { "highCutLine", editor.getSpectrum().handleOf (zo::plugins::zuv::ui::spectrum::CutLine::high) },
        { "help", &editor.getHeader().helpButton },
        { "menu", &editor.getHeader().settingsButton },
        { "preset", &editor.getHeader().nameBox },
        { "previousPreset", &editor.getHeader().previousButton },
    };
    for (const auto& [id, component] : named)
        if (name == id)
            return component;
    return nullptr;
}

void pump (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

// Shows the editor in a window and waits until X gives it the input focus
// (the keyboard focus needs it, and a menu closes at once without it).
bool showInFocusedWindow (zo::gui::EditorShell& editor)
{
    editor.addToDesktop (0);
    editor.setVisible (true);
    editor.grabKeyboardFocus();
    for (int i = 0; i < 300 && ! editor.getPeer()->isFocused(); ++i)
        pump (10);
    return editor.getPeer()->isFocused();
}

// X's first FocusIn hands the focus to the window itself once JUCE reads it
// (after more X traffic), so wait for that before focusing the control.
bool giveKeyboardFocus (zo::gui::EditorShell& editor, juce::Component& target)
{
    if (! showInFocusedWindow (editor))
        return false;
    target.grabKeyboardFocus();
    for (int i = 0; i < 300 && juce::Component::getCurrentlyFocusedComponent() != &editor; ++i)
    {
        editor.repaint();
        pump (10);
    }
    target.grabKeyboardFocus();
    editor.getFocusRing().keyboardUsed();
    pump (100);
    return juce::Component::getCurrentlyFocusedComponent() == &target;
}

// Opens the settings menu as the gear does, then its engine submenu as a
// screen reader would; true once both show.
bool openEngineMenu (zo::plugins::zuv::ui::Editor& editor)
{
    if (! showInFocusedWindow (editor))
        return false;
    editor.getHeader().showSettingsMenu();
    pump (300);
    const auto engineTitle = editor.capitalised (zo::plugins::zuv::ui::i18n::textsFor (editor.getProductLanguage()).engine);
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* window = desktop.getComponent (i);
        if (window == &editor || ! window->isShowing())
            continue;
        for (auto* item : window->getChildren())
            if (auto* handler = item->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == engineTitle)
                handler->getActions().invoke (juce::AccessibilityActionType::showMenu);
    }
    pump (300);
    // In the submenu (the newest window), the pointer rests on the running engine.
    for (auto* item : desktop.getComponent (desktop.getNumComponents() - 1)->getChildren())
        if (auto* handler = item->getAccessibilityHandler(); handler != nullptr && handler->getCurrentState().isChecked())
            handler->getActions().invoke (juce::AccessibilityActionType::focus);
    pump (100);
    int shown = 0;
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        shown += desktop.getComponent (i)->isShowing() ? 1 : 0;
    return shown >= 3;
}

// The editor and every window over it, each where it sits on the screen.
juce::Image snapshotWithMenus (juce::Component& editor)
{
    auto& desktop = juce::Desktop::getInstance();
    auto area = editor.getScreenBounds();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window->isShowing())
            area = area.getUnion (window->getScreenBounds());
    juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    juce::Graphics g (image);
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent (i); window->isShowing())
        {
            // A menu of a scaled editor is its own size scaled on the screen.
            // (Without a compositor, as on Xvfb, JUCE draws menus opaque: white
            // around their rounded corners.)
            const auto at = window->getScreenBounds();
            const float scale = (float) at.getWidth() / (float) std::max (1, window->getWidth());
            g.drawImageAt (window->createComponentSnapshot (window->getLocalBounds(), true, scale), at.getX() - area.getX(),
                           at.getY() - area.getY());
        }
    return image;
}

int render (const Options& options)
{
    zo::plugins::zuv::Processor processor;
    auto& state = processor.getStateManager();
    state.setEditorScale (options.scale);
    if (options.engine.isNotEmpty())
    {
        auto& engine = state.getParameter ("engine");
        engine.setValueNotifyingHost (engine.convertTo0to1 ((float) engineChoices().indexOf (options.engine, true)));
    }
    if (options.delta)
        state.getParameter ("delta").setValueNotifyingHost (1.0f);
    zo::plugins::zuv::ui::Editor::setOpensAdvanced (state, options.advanced);
    zo::gui::settings::writeSmallText (processor.productDataFolder().getChildFile ("lang.txt"), options.language);

    std::unique_ptr<zo::gui::EditorShell> editor;
    zo::plugins::zuv::ui::Editor* zuv = nullptr;
    if (options.kit)
    {
        zo::gui::Theme theme;
        if (options.knobStyle >= 0 && options.knobStyle < zo::gui::knobStyleCount)
            theme.knobStyle = (zo::gui::KnobStyle) options.knobStyle;
        editor = std::make_unique<zo::gui::GenericEditor> (processor, theme);
        editor->setLanguage (zo::gui::i18n::languageFromText (options.language));
    }
    else
    {
        auto product = std::make_unique<zo::plugins::zuv::ui::Editor> (processor);
        zuv = product.get();
        editor = std::move (product);
    }

    playDemo (processor, zuv != nullptr ? &zuv->getSpectrum() : nullptr);
    if (options.bypass)
        state.getParameter ("bypass").setValueNotifyingHost (1.0f);
    if (options.presets)
        editor->getPresetPanel().setVisible (true);
    auto& tips = editor->getTooltips();
    tips.setHelpMode (options.helpMode);
    if (zuv != nullptr)
        zuv->updateHelpText();

    if (options.tooltipFor.isNotEmpty())
    {
        juce::Component* target = nullptr;
        if (zuv != nullptr)
            target = controlNamed (*zuv, options.tooltipFor);
        else if (auto* generic = dynamic_cast<zo::gui::GenericEditor*> (editor.get()))
            target = generic->findKnob (options.tooltipFor);
        if (target == nullptr)
        {
            std::cerr << "no control named " << options.tooltipFor << "\n";
            return 1;
        }
        tips.pointAt (target, zo::gui::i18n::translate (tips.getLanguage(), zo::gui::tooltipOf (target)));
        tips.show();
    }

    if (options.focusFor.isNotEmpty())
    {
        auto* target = zuv != nullptr ? controlNamed (*zuv, options.focusFor) : nullptr;
        if (target == nullptr)
        {
            std::cerr << "no control named " << options.focusFor << "\n";
            return 1;
        }
        if (! giveKeyboardFocus (*editor, *target))
        {
            std::cerr << "the window did not get the keyboard focus (no display?)\n";
            return 1;
        }
    }

    if (options.settingsMenu && (zuv == nullptr || ! openEngineMenu (*zuv)))
    {
        std::cerr << "the settings menu did not open (no display?)\n";
        return 1;
    }

    const auto image = options.settingsMenu ? snapshotWithMenus (*editor)
                                            : editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    zo::core::fs::AtomicFileWriter out (options.output);
    juce::PNGImageFormat png;
    bool written = out.open();
    if (written)
        written = png.writeImageToStream (image, *out.createStream());
    if (! written || ! out.commit())
    {
        std::cerr << "cannot write " << options.output.getFullPathName() << ": " << out.getError() << "\n";
        return 1;
    }
    std::cout << options.output.getFullPathName() << ": " << image.getWidth() << " x " << image.getHeight() << "\n";
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    Options options;
    if (! parse (argc, argv, options))
        return usage();

    const auto appData = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("zuv-snapshot", "");
    appData.createDirectory();
    setenv ("APPDATA", appData.getFullPathName().toRawUTF8(), 1);
    // A picture is no reason to ask the maker's feed.
    const auto updateState = appData.getChildFile ("zorvane/ZUV/update.txt");
    // With a newer release: as if checked a moment ago, so no check starts either.
    zo::gui::settings::writeSmallText (updateState,
                                       options.newerRelease.isEmpty()
                                           ? juce::String ("dontAsk=1\n")
                                           : "lastCheck=" + juce::String (juce::Time::currentTimeMillis() / 1000)
                                               + "\nlastSeen=" + options.newerRelease + "\ndontAsk=0\n");

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = render (options);
    }
    appData.deleteRecursively();
    return result;
}
