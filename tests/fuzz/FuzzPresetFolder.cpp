// A preset folder the way a user's disk can hold it: raw file names (not
// always UTF-8), regular files, folders, pipes, links to a device or to
// nothing. Listing it, loading and deleting every name it lists must never
// crash, hang or read beyond the cap.
#include "tests/fuzz/FuzzProcessor.h"

#include <filesystem>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Each entry: a kind byte, a name length, the name's bytes and a 16-bit size.
void makeEntries (const std::string& folder, const std::uint8_t* data, size_t size)
{
    static const std::string preset = "<PARAMS><PARAM id=\"amount\" value=\"50\"/><PARAM id=\"engine\" value=\"1\"/></PARAMS>";
    // The preset over and over, as long as the largest size an entry can ask
    // for: a file's content is the start of it.
    static const std::string repeated = [] {
        std::string text;
        while (text.size() < 0xffff)
            text += preset;
        return text;
    }();
    size_t at = 0;
    for (int entry = 0; entry < 16 && at + 2 <= size; ++entry)
    {
        const auto kind = data[at++];
        const size_t wanted = data[at++] % 64;
        const size_t length = std::min (wanted, size - at);
        std::string name (reinterpret_cast<const char*> (data + at), length);
        at += length;
        for (auto& c : name)
            if (c == '/' || c == '\0')
                c = '_';
        if (name.empty() || name == "." || name == "..")
            name = "x";
        if ((kind & 0x80) == 0)
            name += ".zopreset";
        size_t bytes = 0;
        if (at + 2 <= size)
        {
            bytes = (size_t) data[at] | ((size_t) data[at + 1] << 8);
            at += 2;
        }
        const auto path = folder + "/" + name;
        std::error_code ignored;
        switch (kind % 5)
        {
            case 0:
            {
                const size_t contentBytes = bytes == 0 ? preset.size() : bytes;
                // Only a new file: opening an earlier entry's pipe to write would wait for ever.
                const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
                if (fd >= 0)
                {
                    [[maybe_unused]] const auto written = ::write (fd, repeated.data(), contentBytes);
                    ::close (fd);
                }
                break;
            }
            case 1: std::filesystem::create_directory (path, ignored); break;
            case 2: ::mkfifo (path.c_str(), 0644); break;
            case 3: std::filesystem::create_symlink ("/dev/zero", path, ignored); break;
            default: std::filesystem::create_symlink (folder + "/nothing-here", path, ignored); break;
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    auto& proc = zuvfuzz::sharedProcessor();
    const zuvfuzz::InputScope scope (proc);
    auto& presets = proc.getPresetManager();
    static const auto folder = presets.presetsFolder().getFullPathName().toStdString();
    std::error_code ignored;
    std::filesystem::remove_all (folder, ignored);
    std::filesystem::create_directories (folder, ignored);
    makeEntries (folder, data, size);

    const auto names = presets.userPresetNames();
    for (const auto& name : names)
    {
        presets.loadPreset (name);
        if (presets.fileForPreset (name).getParentDirectory().getFullPathName().toStdString() != folder)
            std::abort(); // a listed name must stay inside the folder
    }
    for (const auto& name : names)
        presets.deletePreset (name);

    // JUCE's own clean-up at exit could not list raw names: none are left.
    std::filesystem::remove_all (folder, ignored);
    return 0;
}
