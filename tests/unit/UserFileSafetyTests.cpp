// The user's folder as it can really look: names that are not UTF-8, a pipe
// or a device where a file should be, look-alike preset names, a full disk,
// names Windows reserves and no per-user folder at all. Nothing may crash,
// hang or lose what was there.
#include "core/DiagnosticLog.h"
#include "core/FileSystem.h"
#include "core/Platform.h"
#include "gui/UserSettings.h"
#include "plugins/zuv/update/UpdateState.h"
#include "support/CoreTestProcessor.h"
#include "support/DiskFull.h"
#include "support/TestAppData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <optional>

#if ! defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <unistd.h>
#endif

namespace fs = zo::core::fs;

namespace
{
// GoogleTest builds a fresh fixture for each test, so each test gets its own processor. The
// helpers take their paths and values from that processor's preset manager and state manager, so
// the checks look where the saves went.
class UserFiles : public ::testing::Test
{
protected:
    // std::filesystem, not JUCE: JUCE's listing cannot take the raw names some tests leave.
    void SetUp() override
    {
        // Cleans up first as well as last: a run that was killed never reached TearDown, and its
        // files would spoil the exact lists and counts checked here.
        removeProductFolder();
        ASSERT_TRUE (folder().createDirectory());
    }
    void TearDown() override { removeProductFolder(); }

    // Deletes the parent of the preset folder, so the scale, language and update files beside it
    // go too. remove_all removes a symbolic link itself and not what it points to, so links to
    // /dev/zero or to shared files are harmless here.
    void removeProductFolder()
    {
        // Taking an error_code keeps remove_all from throwing. A folder that does not exist is no
        // error for it either.
        std::error_code ignored;
        std::filesystem::remove_all (folder().getParentDirectory().getFullPathName().toStdString(), ignored);
    }

    zo::core::PresetManager& presets() { return processor.getPresetManager(); }
    juce::File folder() { return presets().presetsFolder(); }

    float amount() { return zuvtest::plainValue (processor.getStateManager(), "amount"); }

    // Writes a preset by hand, without savePreset, so a test can pick the exact file name and a
    // recognisable amount.
    juce::File writePreset (const juce::String& fileName, float amountValue)
    {
        // childFile and not getChildFile, because this helper is also given "~Fine.zopreset",
        // which JUCE would take for a home folder.
        const auto file = fs::childFile (folder(), fileName);
        EXPECT_TRUE (
            file.replaceWithText ("<PARAMS><PARAM id=\"amount\" value=\"" + juce::String (amountValue) + "\"/></PARAMS>"));
        return file;
    }

    // What a failed write may leave behind: nothing but the files that were there.
    int leftoverTemporaryFiles()
    {
        // Searches from the product folder down, so it also sees temporary files beside the
        // settings files and not just those among the presets.
        return folder().getParentDirectory().findChildFiles (juce::File::findFiles, true, "*.tmp").size();
    }

    zuvtest::CoreTestProcessor processor;
};

#if ! defined(_WIN32)
// A file whose name is raw bytes, as unzip makes from old archives.
void writeRawName (const juce::File& folderFile, const std::string& name, const std::string& content)
{
    // The path is joined as plain bytes in a std::string, because a juce::String is meant to hold
    // valid text and these names are not valid UTF-8.
    const auto path = folderFile.getFullPathName().toStdString() + "/" + name;
    const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A failed ASSERT leaves this helper but not the test that called it. The test is marked as
    // failed and runs on.
    ASSERT_GE (fd, 0) << path;
    ASSERT_EQ (::write (fd, content.data(), content.size()), (ssize_t) content.size());
    ::close (fd);
}
#endif
} // namespace

// The two names differ by just the '#'. Code that cleaned a listed name by dropping that character
// would turn both into "Drums 1" and load or delete the wrong file.
TEST_F (UserFiles, LookAlikeNamesLoadAndDeleteTheFileTheListShows)
{
    writePreset ("Drums #1.zopreset", 77);
    writePreset ("Drums 1.zopreset", 42);
    const auto names = presets().userPresetNames();
    ASSERT_TRUE (names.contains ("Drums #1")) << names.joinIntoString (", ");
    ASSERT_TRUE (names.contains ("Drums 1"));

    // The amounts 77 and 42 tell which file was really read; a successful return alone would not
    // show a mix-up.
    ASSERT_TRUE (presets().loadPreset ("Drums #1"));
    EXPECT_NEAR (amount(), 77, 1e-3);
    ASSERT_TRUE (presets().loadPreset ("Drums 1"));
    EXPECT_NEAR (amount(), 42, 1e-3);

    EXPECT_TRUE (presets().deletePreset ("Drums #1"));
    EXPECT_FALSE (folder().getChildFile ("Drums #1.zopreset").exists());
    EXPECT_TRUE (folder().getChildFile ("Drums 1.zopreset").existsAsFile()) << "only the named file goes";
}

// JUCE reads a child name starting with '~' as a home folder ("~Kick" is
// user Kick's home): such a preset must still be the file in our folder.
TEST_F (UserFiles, ANameStartingWithATildeStaysInThePresetFolder)
{
    writePreset ("~Fine.zopreset", 64);
    ASSERT_TRUE (presets().userPresetNames().contains ("~Fine"));
    EXPECT_EQ (presets().fileForPreset ("~Fine").getParentDirectory(), folder());
    ASSERT_TRUE (presets().loadPreset ("~Fine"));
    EXPECT_NEAR (amount(), 64, 1e-3);

    // setValueNotifyingHost takes a value from 0 to 1, not the plain amount that amount() returns.
    processor.getStateManager().getParameter ("amount").setValueNotifyingHost (0.25f);
    ASSERT_TRUE (presets().savePreset ("~Kick"));
    // Checked through std::filesystem with a joined path, so that JUCE's own reading of '~' cannot
    // hide a file that landed elsewhere.
    EXPECT_TRUE (std::filesystem::is_regular_file (folder().getFullPathName().toStdString() + "/~Kick.zopreset"));
    EXPECT_TRUE (presets().deletePreset ("~Fine"));
    EXPECT_TRUE (presets().deletePreset ("~Kick"));
    EXPECT_TRUE (presets().userPresetNames().isEmpty());
}

TEST_F (UserFiles, ANameTooLongForTheTemporaryFileStillSaves)
{
    // 240 bytes of name: with JUCE's long temporary name the save failed.
    const auto umlauts = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa4"), 120);
    // 120 umlauts of two bytes make 240, and ".zopreset" brings the name to 249. That fits the
    // usual limit of 255 bytes, but leaves just six for anything a temporary name would add.
    ASSERT_TRUE (presets().savePreset (umlauts)) << presets().getLastError();
    EXPECT_TRUE (presets().userPresetNames().contains (umlauts));

    // Longer than a file name can be: shortened to fit, and loadable as listed.
    const auto longer = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa4"), 200);
    ASSERT_TRUE (presets().savePreset (longer)) << presets().getLastError();
    // 200 umlauts are 400 bytes, so the name is cut while saving. The current preset name is how
    // the caller learns what was really stored.
    const auto stored = presets().getCurrentPresetName();
    // The stored name must be a plain beginning of the wanted one. A cut through the middle of a
    // two-byte umlaut would break this.
    EXPECT_TRUE (longer.startsWith (stored));
    // Measured in UTF-8 bytes and with the extension added, as counting characters would make each
    // umlaut look half as long as it is.
    EXPECT_LE (stored.getNumBytesAsUTF8() + std::strlen (zo::core::PresetManager::fileExtension), fs::maxFileNameLength());
    EXPECT_TRUE (presets().loadPreset (stored));
    EXPECT_EQ (leftoverTemporaryFiles(), 0);
}

TEST_F (UserFiles, NamesWindowsReservesAreRefusedThere)
{
    // Windows ignores case and whatever follows the first dot, so "CON.zopreset" still means the
    // device. "Aux.txt" and "nul .mix" test the same rule with a dot inside the name and a space
    // before it.
    for (const char* name : { "CON", "nul", "COM1", "lpt1", "Aux.txt", "nul .mix" })
    {
        const bool saved = presets().savePreset (name);
#if defined(_WIN32)
        EXPECT_FALSE (saved) << name;
        EXPECT_EQ (presets().getLastFailure(), zo::core::PresetManager::Failure::unusableName) << name;
#else
        EXPECT_TRUE (saved) << name << ": only Windows reserves it";
#endif
    }
    EXPECT_TRUE (presets().savePreset ("Console")) << "a name that merely starts like a device is fine";
    EXPECT_TRUE (presets().savePreset ("Take.")) << "\"Take..zopreset\" does not end in a dot";
}

#if ! defined(_WIN32)
// The folder holds one good preset among entries that end in ".zopreset" but must not be listed:
// two undecodable names, an endless device, a pipe and a folder.
TEST_F (UserFiles, OddEntriesInThePresetFolderAreSkippedNeverDecodedOrWaitedOn)
{
    writePreset ("Fine.zopreset", 55);
    // In UTF-8 the byte e0 opens a three-byte character, but a space follows it here, so the name
    // cannot be decoded.
    writeRawName (folder(), "Voix \xe0 la radio.zopreset", "<PARAMS/>");
    // Long enough that the bad decoding overran the heap.
    std::string longName ("Chanson fran\xe7"
                          "aise ");
    // The literal above is in two pieces because "\xe7a" would be read as one longer hex escape.
    // Each e9 added here also announces a three-byte character that never comes.
    longName.append (60, '\xe9').append (".zopreset");
    writeRawName (folder(), longName, "<PARAMS/>");
    // The link is made at the path given as the argument and points to /dev/zero. Reading that to
    // its end would never finish.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (folder().getChildFile ("Zero.zopreset"), true));
    // Opening a pipe for reading normally waits until somebody opens it for writing. Nobody does
    // here, so a plain open would hang the test.
    ASSERT_EQ (::mkfifo (folder().getChildFile ("Pipe.zopreset").getFullPathName().toRawUTF8(), 0644), 0);
    ASSERT_TRUE (folder().getChildFile ("Folder.zopreset").createDirectory());

    // Compares the whole list, so one extra entry fails as surely as a missing "Fine".
    EXPECT_EQ (presets().userPresetNames(), juce::StringArray ({ "Fine" }));
    for (const char* name : { "Zero", "Pipe", "Folder" })
        EXPECT_FALSE (presets().loadPreset (name)) << name << " is no regular file";
    EXPECT_TRUE (presets().loadPreset ("Fine"));
    EXPECT_NEAR (amount(), 55, 1e-3);
}

// Runs readRegularFile over one table of file kinds and caps, then checks that the settings and
// update readers cope with the same pipes and devices.
TEST_F (UserFiles, ReadsTakeOnlyRegularFilesAndAtMostTheirCap)
{
    const auto small = folder().getChildFile ("small.txt");
    ASSERT_TRUE (small.replaceWithText ("0123456789"));
    const auto link = folder().getChildFile ("link.txt");
    ASSERT_TRUE (small.createSymbolicLink (link, true));
    const auto zero = folder().getChildFile ("zero.txt");
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (zero, true));
    const auto pipe = folder().getChildFile ("pipe.txt");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0644), 0);

    // One row of the table: the file, the cap in bytes, what to do beyond it, and the result and
    // text expected.
    struct Case
    {
        const char* what;
        juce::File file;
        size_t cap;
        fs::Oversize oversize;
        fs::ReadResult result;
        const char* text;
    };
    // The small file holds ten bytes, so a cap of 10 still reads it whole: the cap is inclusive. A
    // cap of 9 gives tooLarge under refuse, while a cap of 4 under truncate gives ok with "0123".
    const Case cases[] = {
        { "within the cap", small, 10, fs::Oversize::refuse, fs::ReadResult::ok, "0123456789" },
        { "over the cap, refused", small, 9, fs::Oversize::refuse, fs::ReadResult::tooLarge, "" },
        { "over the cap, cut", small, 4, fs::Oversize::truncate, fs::ReadResult::ok, "0123" },
        { "a link to a file", link, 100, fs::Oversize::refuse, fs::ReadResult::ok, "0123456789" },
        { "a device that claims 0 bytes", zero, 1 << 20, fs::Oversize::truncate, fs::ReadResult::notRegular, "" },
        { "a pipe nobody writes to", pipe, 100, fs::Oversize::refuse, fs::ReadResult::notRegular, "" },
        { "a folder", folder(), 100, fs::Oversize::refuse, fs::ReadResult::notRegular, "" },
        { "nothing", folder().getChildFile ("none"), 100, fs::Oversize::refuse, fs::ReadResult::missing, "" },
    };
    for (const auto& c : cases)
    {
        // A new block for each row, so bytes from an earlier read cannot pass for this one's.
        juce::MemoryBlock bytes;
        EXPECT_EQ (fs::readRegularFile (c.file, c.cap, c.oversize, bytes), c.result) << c.what;
        EXPECT_EQ (bytes.toString(), c.text) << c.what;
    }

    // The per-user files behind the same reads: a pipe gives the defaults at once.
    EXPECT_EQ (zo::gui::settings::readSmallText (pipe), "");
    EXPECT_FALSE (zo::gui::settings::readScale (zero).has_value());
    const auto updateFolder = folder().getChildFile ("update");
    ASSERT_TRUE (updateFolder.createDirectory());
    // readState is given a folder and finds the file inside it, so the pipe has to carry the name
    // update.txt.
    ASSERT_EQ (::mkfifo (updateFolder.getChildFile ("update.txt").getFullPathName().toRawUTF8(), 0644), 0);
    EXPECT_EQ (zo::plugins::zuv::update::readState (updateFolder), zo::plugins::zuv::update::UpdateState {});
}

// Each file is first written normally, so there is something to lose. Then the same kinds of write
// are repeated while the disk is made to look full.
TEST_F (UserFiles, OnAFullDiskEveryWriteFailsAndLeavesTheOldFileAsItWas)
{
    namespace update = zo::plugins::zuv::update;
    namespace settings = zo::gui::settings;
    ASSERT_TRUE (presets().savePreset ("Kept"));
    const auto preset = presets().fileForPreset ("Kept");
    const auto scale = folder().getSiblingFile ("ui-scale.txt");
    const auto language = folder().getSiblingFile ("lang.txt");
    ASSERT_TRUE (settings::writeSmallText (scale, "1.25"));
    ASSERT_TRUE (settings::writeSmallText (language, "de"));
    // The true stored here is the choice that the last check reads back as dontAsk. The failing
    // write further down tries to replace it with false.
    ASSERT_TRUE (update::writeState (folder().getParentDirectory(), { 1700000000, "1.3.0", true }));
    const auto updateState = folder().getSiblingFile (update::stateFileName);

    struct Case
    {
        const char* what;
        juce::File file;
        std::function<bool()> write;
    };
    // The functions run later, in the loop. They capture the paths by reference, which holds
    // because those locals live until the test ends.
    const Case cases[] = {
        { "a user preset", preset, [this] { return presets().savePreset ("Kept"); } },
        { "the window scale", scale, [&] { return settings::writeScale (scale, 1.5f); } },
        { "the language", language, [&] { return settings::writeSmallText (language, "tr"); } },
        { "the update state", updateState,
          [&] {
              return update::writeState (folder().getParentDirectory(), { 1, "", false });
          } },
    };
    for (const auto& c : cases)
    {
        const auto before = c.file.loadFileAsString();
        bool written = true;
        {
            // The full disk lasts just for this inner block. It has to end before the checks, so
            // that they look at the files under normal conditions.
            const zuvtest::DiskFullScope full (1);
            written = c.write();
        }
        EXPECT_FALSE (written) << c.what << ": a failure is reported";
        EXPECT_EQ (c.file.loadFileAsString(), before) << c.what << ": the old file stays whole";
        EXPECT_EQ (leftoverTemporaryFiles(), 0) << c.what;
    }
    // The preset row ran first, and the other rows do not go through the preset manager, so its
    // last failure is still the one from saving "Kept".
    EXPECT_EQ (presets().getLastFailure(), zo::core::PresetManager::Failure::writeFailed);
    EXPECT_TRUE (update::readState (folder().getParentDirectory()).dontAsk) << "the user's choice survives";
}

#if ! defined(_WIN32)
// Saves over three kinds of entry: a link to an existing file, a link whose target does not exist
// yet, and a plain file with strict permissions.
TEST_F (UserFiles, SavingOverALinkWritesWhereItPointsAndAReplacedFileKeepsItsPermissions)
{
    const auto shared = folder().getParentDirectory().getChildFile ("shared");
    ASSERT_TRUE (shared.createDirectory());
    const auto target = shared.getChildFile ("Team.zopreset");
    ASSERT_TRUE (target.replaceWithText ("<PARAMS><PARAM id=\"amount\" value=\"10\"/></PARAMS>"));
    // 0640 here and 0600 below differ from the usual 0644 of a new file, so a replacement that
    // lost the old permissions would show.
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0640), 0);
    const auto link = fs::childFile (folder(), "Team.zopreset");
    // A relative target is resolved from the folder the link is in: up from the preset folder to
    // the product folder, then into "shared".
    ASSERT_EQ (::symlink ("../shared/Team.zopreset", link.getFullPathName().toRawUTF8()), 0);
    // A link to a file not made yet, and a file of the user's own with strict permissions.
    const auto later = fs::childFile (folder(), "Later.zopreset");
    ASSERT_EQ (
        ::symlink (shared.getChildFile ("Later.zopreset").getFullPathName().toRawUTF8(), later.getFullPathName().toRawUTF8()), 0);
    const auto own = writePreset ("Own.zopreset", 5.0f);
    ASSERT_EQ (::chmod (own.getFullPathName().toRawUTF8(), 0600), 0);

    // stat follows links, so for a link this gives the mode of the file behind it. The mask drops
    // the file type and keeps the permission bits; -1 means that the file could not be examined.
    const auto modeOf = [] (const juce::File& f) {
        struct stat info
        {
        };
        return ::stat (f.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
    };
    // lstat looks at the entry itself. With stat, a link would be reported as the file it points
    // to and never as a link.
    const auto isLink = [] (const juce::File& f) {
        struct stat info
        {
        };
        return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0 && S_ISLNK (info.st_mode);
    };

    // 66 differs from the 10 in the shared file and the 5 in the user's own, so old content cannot
    // be taken for a successful save.
    zuvtest::setPlainValue (processor.getStateManager(), "amount", 66.0f);
    for (const char* name : { "Team", "Later", "Own" })
        ASSERT_TRUE (presets().savePreset (name)) << name << ": " << presets().getLastError();

    EXPECT_TRUE (isLink (link)) << "the link stays a link";
    // The closing quote is left out of the search text, so "66" and "66.0" both match.
    EXPECT_TRUE (target.loadFileAsString().contains ("value=\"66")) << "the shared file has the new settings";
    EXPECT_EQ (modeOf (target), 0640);
    EXPECT_TRUE (isLink (later));
    EXPECT_TRUE (shared.getChildFile ("Later.zopreset").existsAsFile());
    EXPECT_EQ (modeOf (own), 0600) << "a replaced file keeps its permissions";
    // Looks in the folder the link leads to, since a temporary file left beside the real target
    // would not be among the presets.
    EXPECT_EQ (shared.findChildFiles (juce::File::findFiles, false, ".zo-*").size(), 0);
    ASSERT_TRUE (presets().loadPreset ("Team"));
    EXPECT_NEAR (amount(), 66.0f, 0.01f);
}

// Saving a preset also sweeps its folder. A leftover goes when its name is ".zo-", lower-case hex
// digits and ".tmp", and it is old enough; the rows test each of these conditions by breaking it.
TEST_F (UserFiles, StaleTemporaryFilesOfOursGoTheNextTimeTheFolderIsWritten)
{
    const auto now = juce::Time::getCurrentTime();
    struct Case
    {
        const char* name;
        int minutesOld;
        bool removed;
    };
    // The first row has ten digits and goes, the one with eleven stays. By age, 11 minutes is
    // enough and 1 minute is not, so the limit lies between the two.
    const Case cases[] = {
        { ".zo-0123456789.tmp", 60, true }, // a killed save's leftover
        { ".zo-ab.tmp", 11, true },
        { ".zo-cafe.tmp", 1, false },         // perhaps another instance saving right now
        { ".zo-0123456789a.tmp", 60, false }, // longer than our names
        { ".zo-XYZ.tmp", 60, false },         // not our digits
        { ".zo-0123.TMP", 60, false },
        { "notes.tmp", 60, false }, // the user's own
        { ".zo-0123.tmp.zopreset", 60, false },
    };
    for (const auto& c : cases)
    {
        const auto file = fs::childFile (folder(), c.name);
        ASSERT_TRUE (file.replaceWithText ("left over"));
        // The time is set after the text is written, because writing would make the file new
        // again.
        ASSERT_TRUE (file.setLastModificationTime (now - juce::RelativeTime::minutes (c.minutesOld)));
    }
    // A link of our name to a file elsewhere: neither the link nor its file goes.
    const auto elsewhere = folder().getParentDirectory().getChildFile ("elsewhere.txt");
    ASSERT_TRUE (elsewhere.replaceWithText ("keep"));
    // "feed" is made of hex digits, so name and age both qualify for removal. What keeps this
    // entry is that it is a link.
    const auto link = fs::childFile (folder(), ".zo-feed.tmp");
    ASSERT_EQ (::symlink (elsewhere.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    const timeval old[2] = { { (time_t) (now.toMilliseconds() / 1000 - 3600), 0 },
                             { (time_t) (now.toMilliseconds() / 1000 - 3600), 0 } };
    // lutimes sets the time of the link itself, 3600 seconds or 60 minutes back. utimes would
    // follow the link and age the file elsewhere instead.
    ASSERT_EQ (::lutimes (link.getFullPathName().toRawUTF8(), old), 0);

    // This save sets off the sweep, so all the files must exist and have their ages by now.
    ASSERT_TRUE (presets().savePreset ("Fresh"));
    for (const auto& c : cases)
        EXPECT_EQ (fs::childFile (folder(), c.name).existsAsFile(), ! c.removed) << c.name;
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (elsewhere.loadFileAsString(), "keep");
}
#endif

// Changes the environment of the whole test process and puts it back at the end. The checks are
// EXPECT and not ASSERT, because an early return would leave later tests without their folders.
TEST_F (UserFiles, WithoutAPerUserFolderNothingIsWrittenAnywhere)
{
    struct SavedVariable
    {
        const char* name;
        // Empty when the variable was not set at all, which is not the same as being set to an
        // empty text; the restore loop treats the two differently.
        std::optional<std::string> value;
    };
    std::vector<SavedVariable> saved;
    for (const char* name : { "APPDATA", "XDG_CONFIG_HOME", "HOME" })
    {
        const char* value = std::getenv (name);
        // The value is copied into a string before unsetenv, after which the pointer from getenv
        // may no longer be valid.
        saved.push_back ({ name, value != nullptr ? std::optional<std::string> (value) : std::nullopt });
        unsetenv (name);
    }
    setenv ("APPDATA", "relative/appdata", 1); // a relative path counts as none

    EXPECT_EQ (zo::core::platform::appDataFolder(), juce::File());
    {
        // A second processor, built while the variables are already changed and destroyed before
        // they are restored, so its whole life passes without a user folder.
        zuvtest::CoreTestProcessor homeless;
        EXPECT_EQ (homeless.productDataFolder(), juce::File());
        EXPECT_FALSE (homeless.getPresetManager().savePreset ("Anywhere"));
        EXPECT_EQ (homeless.getPresetManager().getLastFailure(), zo::core::PresetManager::Failure::noFolder);
        EXPECT_TRUE (homeless.getPresetManager().userPresetNames().isEmpty());
        EXPECT_FALSE (homeless.getPresetManager().loadPreset ("Anywhere"));
    }
    // Had the relative path been used after all, a folder "relative" would have appeared under the
    // working directory.
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("relative").exists());

    for (const auto& variable : saved)
        if (variable.value.has_value())
            setenv (variable.name, variable.value->c_str(), 1);
        else
            unsetenv (variable.name);
}
#endif

#if ! defined(_WIN32)
// People silence a file with a link to /dev/null; a pipe or a device where a
// file of ZUV's belongs is left as it is (replacing it would take the device
// off the system when ZUV runs as root), and the log says why.
TEST_F (UserFiles, APipeOrADeviceInPlaceOfAUserFileIsLeftAsItIsAndTheLogSaysWhy)
{
    namespace update = zo::plugins::zuv::update;
    namespace settings = zo::gui::settings;
    const auto nodes = folder().getParentDirectory().getChildFile ("nodes");
    ASSERT_TRUE (nodes.createDirectory());
    const auto fifo = nodes.getChildFile ("fifo");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    // A device of our own, so nothing of the machine's is at stake: the null device's number.
    const auto device = nodes.getChildFile ("null");
    // Making a device node normally needs root. When it fails, the device rounds are skipped and
    // the pipe rounds still run.
    const bool haveDevice = ::mknod (device.getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev (1, 3)) == 0;
    if (! haveDevice)
        std::cout << "[ note     ] no device node could be made here (not root): the pipe cases run alone\n";

    const auto scale = folder().getSiblingFile ("ui-scale.txt");
    const auto language = folder().getSiblingFile ("lang.txt");
    const auto updateState = folder().getSiblingFile (update::stateFileName);
    const auto preset = presets().fileForPreset ("Silenced");
    struct Case
    {
        const char* what;
        juce::File file;
        std::function<bool()> write;
    };
    // The preset row must stay at index 3: the log check below uses that position to expect "not
    // saved" there and "not written" for the others.
    const Case cases[] = {
        { "the window scale", scale, [&] { return settings::writeScale (scale, 1.5f); } },
        { "the language", language, [&] { return settings::writeSmallText (language, "tr"); } },
        { "the update state", updateState,
          [&] {
              return update::writeState (folder().getParentDirectory(), { 1, "", false });
          } },
        { "a user preset", preset, [this] { return presets().savePreset ("Silenced"); } },
    };
    // Gives just the file type, or -1 if there is nothing to examine. With follow it describes
    // what a link leads to, without it the entry itself.
    const auto kindOf = [] (const juce::File& f, bool follow) {
        struct stat info
        {
        };
        // The pointer stays valid because JUCE returns the path by reference, so it points into
        // f's own string.
        const auto path = f.getFullPathName().toRawUTF8();
        return (follow ? ::stat (path, &info) : ::lstat (path, &info)) == 0 ? (int) (info.st_mode & S_IFMT) : -1;
    };
    // Four files, two kinds of node and two ways of placing them make 16 rounds, or 8 when no
    // device could be made.
    for (const auto& c : cases)
        for (const auto& node : { fifo, device })
            for (const bool throughLink : { true, false })
            {
                if (node == device && ! haveDevice)
                    continue;
                const auto where = juce::String (c.what) + (throughLink ? ", a link to " : ", in place: ") + node.getFileName();
                // Clears what the round before left at this path. It removes a link and not the
                // node behind it, and finding nothing, as in a first round, is no error.
                std::filesystem::remove (c.file.getFullPathName().toStdString());
                if (throughLink)
                    ASSERT_EQ (::symlink (node.getFullPathName().toRawUTF8(), c.file.getFullPathName().toRawUTF8()), 0);
                else if (node == fifo)
                    ASSERT_EQ (::mkfifo (c.file.getFullPathName().toRawUTF8(), 0600), 0);
                else
                    ASSERT_EQ (::mknod (c.file.getFullPathName().toRawUTF8(), S_IFCHR | 0666, makedev (1, 3)), 0);
                const int before = kindOf (c.file, true);

                // Opening a pipe for writing without a reader would normally wait forever, so a
                // write that did not check first would hang here instead of failing.
                EXPECT_FALSE (c.write()) << where << ": the write is refused, never blocked on";
                EXPECT_EQ (kindOf (c.file, true), before) << where << ": the node is still what it was";
                // Looks at the entry without following it: a link must still be a link, and a node
                // placed directly must keep its type. A write that swapped in a new regular file
                // would fail here.
                EXPECT_EQ (kindOf (c.file, false), throughLink ? (int) S_IFLNK : before) << where;
                EXPECT_EQ (kindOf (node, false), node == fifo ? (int) S_IFIFO : (int) S_IFCHR) << where;
                EXPECT_EQ (leftoverTemporaryFiles(), 0) << where;
                EXPECT_TRUE (zo::core::DiagnosticLog::instance().logFile().loadFileAsString().contains (
                    c.file.getFileName() + " not " + (&c == &cases[3] ? "saved" : "written")))
                    << where << ": the log says why";
            }
    std::filesystem::remove (preset.getFullPathName().toStdString());
}
#endif
