#if ! defined(_WIN32)

#include "core/Platform.h"

#include <fcntl.h>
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

    // Its own session, nothing of the host's open files but a quiet input.
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    ::posix_spawnattr_init (&attributes);
    ::posix_spawn_file_actions_init (&actions);
#if defined(POSIX_SPAWN_SETSID)
    ::posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSID);
#endif
    ::posix_spawn_file_actions_addopen (&actions, 0, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    ::posix_spawn_file_actions_addclosefrom_np (&actions, 3);
#endif

    const std::lock_guard<std::mutex> lock (launchedLock);
    reapFinished();
    pid_t pid = 0;
    const int result = ::posix_spawnp (&pid, program, &actions, &attributes, argv, environ);
    ::posix_spawn_file_actions_destroy (&actions);
    ::posix_spawnattr_destroy (&attributes);
    if (result != 0)
        return false;
    launched.push_back (pid);
    return true;
}
} // namespace zo::core::platform

#endif
