// zuv-snapshot: renders ZUV's editor to a PNG without opening a window.
//
//   zuv-snapshot out.png [--scale 2] [--language de] [--bypass] [--presets] [--tooltip amount]
//                        [--knob-style 0..5]
//
// The editor reads and writes its settings files under a temporary
// application-data folder, so a snapshot never touches the user's own.
#include <cstdlib>
#include <iostream>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/GenericEditor.h"
#include "gui/UserSettings.h"
#include "plugins/zuv/Processor.h"

namespace
{
int usage()
{
    std::cerr << "usage: zuv-snapshot OUT.png [--scale S] [--language en|de|tr] [--bypass] [--presets]\n"
                 "                    [--tooltip PARAMETER-ID] [--knob-style N]\n";
    return 2;
}

struct Options
{
    juce::File output;
    float scale = 1.0f;
    juce::String language = "en";
    bool bypass = false, presets = false;
    juce::String tooltipFor;
    int knobStyle = -1;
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
        else if (arg == "--bypass")
            options.bypass = true;
        else if (arg == "--presets")
            options.presets = true;
        else if (arg == "--tooltip")
            options.tooltipFor = next();
        else if (arg == "--knob-style")
            options.knobStyle = next().getIntValue();
        else if (arg.startsWith ("--") || options.output != juce::File())
            return false;
        else
            options.output = juce::File::getCurrentWorkingDirectory().getChildFile (arg);
    }
    return options.output != juce::File() && options.scale >= 0.75f && options.scale <= 2.0f;
}

int render (const Options& options)
{
    zo::plugins::zuv::Processor processor;
    processor.getStateManager().setEditorScale (options.scale);
    if (options.bypass)
        processor.getStateManager().getParameter ("bypass").setValueNotifyingHost (1.0f);

    zo::gui::Theme theme;
    if (options.knobStyle >= 0)
        theme.knobStyle = options.knobStyle;
    auto editor = std::make_unique<zo::gui::GenericEditor> (processor, theme);
    editor->setLanguage (zo::gui::i18n::languageFromText (options.language));
    if (options.presets)
        editor->getPresetPanel().setVisible (true);
    if (options.tooltipFor.isNotEmpty())
    {
        auto* knob = editor->findKnob (options.tooltipFor);
        if (knob == nullptr)
        {
            std::cerr << "no knob for " << options.tooltipFor << "\n";
            return 1;
        }
        auto& tips = editor->getTooltips();
        tips.target = knob;
        tips.text = zo::gui::i18n::translate (tips.language, knob->getProperties()["zoTooltip"].toString());
        tips.show();
    }

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    options.output.deleteFile();
    juce::FileOutputStream out (options.output);
    juce::PNGImageFormat png;
    if (! out.openedOk() || ! png.writeImageToStream (image, out))
    {
        std::cerr << "cannot write " << options.output.getFullPathName() << "\n";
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

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = render (options);
    }
    appData.deleteRecursively();
    return result;
}
