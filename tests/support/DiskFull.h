#pragma once

#if ! defined(_WIN32)
#include <csignal>
#include <sys/resource.h>

namespace zuvtest
{
// A full disk without privileges: while this lives, this process may not
// grow any file beyond `bytes` (writes past it fail with EFBIG instead of
// raising SIGXFSZ). Pipes and terminals are not affected.
class DiskFullScope
{
public:
    explicit DiskFullScope (rlim_t bytes)
    {
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        getrlimit (RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        setrlimit (RLIMIT_FSIZE, &limited);
    }

    ~DiskFullScope()
    {
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    DiskFullScope (const DiskFullScope&) = delete;
    DiskFullScope& operator= (const DiskFullScope&) = delete;

private:
    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
};
} // namespace zuvtest
#endif
