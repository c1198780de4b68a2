// Typed numbers and numbers in saved state read the same whatever C locale the
// host has set: a comma-decimal locale must not turn "1.2" into 1.
#include "plugins/zuv/Processor.h"
#include "support/Environment.h"
#include "support/TestAppData.h"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

using zo::plugins::zuv::Processor;

namespace
{
// Switches LC_NUMERIC to a German locale for the test's lifetime: the
// system's when it has one, else one built with localedef into a temporary
// folder (glibc looks there through LOCPATH).
class CommaDecimalLocale
{
public:
    CommaDecimalLocale()
    {
        previous = std::setlocale (LC_NUMERIC, nullptr);
#if defined(_WIN32)
        // The C runtime's own names: a locale name, else language_country.codepage.
        for (const char* name : { "de-DE", "German_Germany.1252", "German" })
            if (std::setlocale (LC_NUMERIC, name) != nullptr)
                break;
#else
        if (std::setlocale (LC_NUMERIC, "de_DE.UTF-8") == nullptr)
            buildAndSet();
#endif
        const auto* conv = std::localeconv();
        active = conv != nullptr && conv->decimal_point != nullptr && conv->decimal_point[0] == ',';
    }

    ~CommaDecimalLocale()
    {
        std::setlocale (LC_NUMERIC, previous.toRawUTF8());
        if (folder.exists())
        {
            unsetenv ("LOCPATH");
            folder.deleteRecursively();
        }
    }

    bool active = false;

private:
    void buildAndSet()
    {
        folder = juce::File::createTempFile ("zuv-locale");
        folder.createDirectory();
        const auto target = folder.getChildFile ("de_DE.UTF-8").getFullPathName();
        const auto command = "localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
        if (std::system (command.toRawUTF8()) != 0 && ! juce::File (target).exists())
            return;
        setenv ("LOCPATH", folder.getFullPathName().toRawUTF8(), 1);
        std::setlocale (LC_NUMERIC, "de_DE.UTF-8");
    }

    juce::String previous;
    juce::File folder;
};

float typed (Processor& processor, const char* id, const char* text)
{
    auto& p = processor.getStateManager().getParameter (id);
    return p.convertFrom0to1 (p.getValueForText (text));
}
} // namespace

TEST (NumbersUnderACommaDecimalLocale, TypedValuesAndSavedCurvesReadTheDotAsTheDecimalMark)
{
    CommaDecimalLocale locale;
    ASSERT_TRUE (locale.active) << "no comma-decimal locale could be set up";

    Processor processor;
    struct Case
    {
        const char* id;
        const char* text;
        float plain;
    };
    const Case cases[] = {
        { "lowCut", "1.2k", 1200.0f },       { "highCut", "12.5 kHz", 12500.0f }, { "levelAttack", "12.5", 12.5f },
        { "levelRelease", "3.50 ms", 3.5f }, { "lowCut", "1,2 kHz", 1200.0f }, // a typed comma still works
    };
    for (const auto& c : cases)
        EXPECT_NEAR (typed (processor, c.id, c.text), c.plain, c.plain * 1e-4f) << c.id << " typed as " << c.text;

    // A frozen shape curve in saved state: "-3.50" is 3.5 dB, not 3.
    Processor source;
    auto& vts = source.getStateManager().getValueTreeState();
    for (const char* id : { "freeze", "engine" })
        if (auto* p = vts.getParameter (id))
            p->setValueNotifyingHost (id == juce::String ("freeze") ? 1.0f : 0.0f);
    vts.state.appendChild (juce::ValueTree ("ZUVFREEZE", { { "curve", "-3.50,-12.5" } }), nullptr);
    juce::MemoryBlock state;
    source.getStateInformation (state);

    processor.setStateInformation (state.getData(), (int) state.getSize());
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> block (processor.getTotalNumInputChannels(), 256);
    block.clear();
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);
    EXPECT_FLOAT_EQ (processor.getEngine().shape().smoothedCut()[0], -3.5f);
    EXPECT_FLOAT_EQ (processor.getEngine().shape().smoothedCut()[1], -12.5f);
}
