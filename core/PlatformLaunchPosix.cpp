#if ! defined(_WIN32)

#include "core/Platform.h"

#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace zo::core::platform
{
namespace
{
std::mutex launchedLock;
std::vector<pid_t> launched; // started and not yet reaped

// The opener usually hands over to a running browser and ends at once; its
// exit is collected here, the next time an address is opened, rather than by
// a thread of ours that could outlive the plug-in's code.
void reapFinished()
{
    std::erase_if (launched, [] (pid_t pid) { return ::waitpid (pid, nullptr, WNOHANG) != 0; });
}
} // namespace

bool launchAddress (const juce::String& address)
{
   #if defined(__APPLE__)
    const char* program = "open";
   #else
    const char* program = "xdg-open";
   #endif
    std::string programName (program), argument (address.toStdString());
    char* argv[] = { programName.data(), argument.data(), nullptr };

    const std::lock_guard<std::mutex> lock (launchedLock);
    reapFinished();
    pid_t pid = 0;
    if (::posix_spawnp (&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    launched.push_back (pid);
    return true;
}
} // namespace zo::core::platform

#endif
