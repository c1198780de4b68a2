/*
 * Writes small text files through the settings functions, reads them back and checks which
 * contents count and which give the defaults. The tests work on real files below the folder from
 * kittest::appData(), and freshFile clears a test's folder first, so nothing from an earlier run
 * is read. A refused scale comes back as an empty optional, a refused language as English.
 */
#include <gtest/gtest.h>

#include "KitTestSupport.h"
#include "gui/UserSettings.h"

namespace settings = zo::gui::settings;
using zo::gui::i18n::Lang;

namespace
{
// Wipes the file's whole parent folder, siblings included, so the returned path has no folder yet
// and the writer has to create it.
juce::File freshFile (const juce::String& name)
{
    auto file = kittest::appData().getChildFile ("settings-tests").getChildFile (name);
    file.getParentDirectory().deleteRecursively();
    return file;
}
} // namespace

TEST (UserSettings, FilesLiveUnderTheApplicationDataFolder)
{
    EXPECT_EQ (settings::languageFile ("zorvane"), kittest::appData().getChildFile ("zorvane/language.txt"));
    EXPECT_EQ (settings::scaleFile ("zorvane", "ZUV"), kittest::appData().getChildFile ("zorvane/ZUV/ui-scale.txt"));
}

TEST (UserSettings, ScaleFileAcceptsOnlySensibleNumbers)
{
    struct Case
    {
        const char* text;
        float expected; // 0 = ignored
    };
    // Slightly outside the range is pulled in, far outside is dropped: 0.74 reads as 0.75 and 2.01
    // as 2.0, but 0.5 and 3 give no value.
    const Case cases[] = {
        { "1.2500", 1.25f }, { "0.74", 0.75f }, { "2.01", 2.0f }, { "0.5", 0 },          { "3", 0 }, { "", 0 }, { "garbage", 0 },
        { "nan", 0 },        { "-1e40", 0 },    { "1e999", 0 },   { " 1.5 \r\n", 1.5f },
    };
    const auto file = freshFile ("ui-scale.txt");
    for (const auto& c : cases)
    {
        ASSERT_TRUE (settings::writeSmallText (file, c.text));
        const auto read = settings::readScale (file);
        if (c.expected == 0)
            EXPECT_FALSE (read.has_value()) << c.text;
        else
            EXPECT_FLOAT_EQ (read.value_or (-1.0f), c.expected) << c.text;
    }
}

TEST (UserSettings, WritesReplaceTheTargetWithCrLfAndCreateTheFolder)
{
    const auto file = freshFile ("deep/er/ui-scale.txt");
    ASSERT_TRUE (settings::writeScale (file, 1.25f));
    EXPECT_EQ (file.loadFileAsString(), "1.2500");
    // Shorter on disk than the six characters before it, so leftovers of the old text would show.
    ASSERT_TRUE (settings::writeSmallText (file, "a\nb"));
    EXPECT_EQ (file.loadFileAsString(), "a\r\nb");
    // No temporary file is left beside the target.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);

    ASSERT_TRUE (settings::writeLanguage (file.getSiblingFile ("language.txt"), Lang::turkish));
    EXPECT_EQ (settings::readLanguage (file.getSiblingFile ("language.txt")), Lang::turkish);
}

TEST (UserSettings, BadFilesGiveTheDefaults)
{
    const auto folder = freshFile ("x").getParentDirectory();
    folder.getChildFile ("language.txt").createDirectory(); // a folder where the file should be
    EXPECT_EQ (settings::readLanguage (folder.getChildFile ("language.txt")), Lang::english);
    EXPECT_FALSE (settings::readScale (folder.getChildFile ("language.txt")).has_value());

    // A huge file is not read whole and holds no valid number.
    const auto huge = folder.getChildFile ("huge.txt");
    {
        // The inner scope closes the stream before the file is read below.
        juce::FileOutputStream out (huge);
        const juce::String line = juce::String::repeatedString ("9", 1 << 16);
        for (int i = 0; i < 160; ++i) // 10 MiB
            out.writeText (line, false, false, nullptr);
    }
    EXPECT_FALSE (settings::readScale (huge).has_value());
    EXPECT_EQ (settings::readLanguage (huge), Lang::english);

    // Binary noise.
    const auto noise = folder.getChildFile ("noise.txt");
    juce::MemoryBlock bytes (4096);
    // The fixed seed gives the same noise on each run.
    juce::Random random (7);
    random.fillBitsRandomly (bytes.getData(), bytes.getSize());
    noise.replaceWithData (bytes.getData(), bytes.getSize());
    EXPECT_EQ (settings::readLanguage (noise), Lang::english);

    // No application-data folder: reads give defaults, writes do nothing.
    EXPECT_FALSE (settings::writeSmallText (juce::File(), "en"));
    EXPECT_EQ (settings::readLanguage (juce::File()), Lang::english);
}
