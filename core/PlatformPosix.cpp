#if ! defined(_WIN32)

#include "core/Platform.h"
#include "core/TextBytes.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__linux__)
#include <algorithm>
#include <cxxabi.h>
#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <ucontext.h>
#endif

namespace zo::core::platform
{
juce::File appDataFolder()
{
    // Only absolute paths in valid UTF-8: a relative one would put the user's
    // files wherever the host happens to run, and JUCE cannot hold other bytes.
    const auto usable = [] (const char* path) {
        return path != nullptr && *path == '/' && isStrictUtf8 (path, std::strlen (path));
    };

    if (const char* env = std::getenv ("APPDATA"); usable (env))
        return juce::File (juce::String::fromUTF8 (env));

    if (const char* xdg = std::getenv ("XDG_CONFIG_HOME"); usable (xdg))
        return juce::File (juce::String::fromUTF8 (xdg));

    if (const char* home = std::getenv ("HOME"); usable (home))
        return juce::File (juce::String::fromUTF8 (home)).getChildFile (".config");

    return {};
}

std::uint64_t tickCountMs() noexcept
{
    timespec ts {};
#if defined(CLOCK_BOOTTIME)
    clock_gettime (CLOCK_BOOTTIME, &ts);
#else
    clock_gettime (CLOCK_MONOTONIC, &ts);
#endif
    return (std::uint64_t) ts.tv_sec * 1000u + (std::uint64_t) ts.tv_nsec / 1000000u;
}

unsigned long processId() noexcept
{
    return (unsigned long) getpid();
}

bool isProcessRunning (unsigned long id) noexcept
{
    // A process of another user answers EPERM: it exists all the same.
    return id != 0 && (::kill ((pid_t) id, 0) == 0 || errno == EPERM);
}

const char* systemName() noexcept
{
#if defined(__APPLE__)
    return "macOS";
#elif defined(__linux__)
    return "Linux";
#else
    return "Unix";
#endif
}

unsigned long threadId() noexcept
{
#if defined(SYS_gettid)
    return (unsigned long) syscall (SYS_gettid);
#else
    return (unsigned long) pthread_self();
#endif
}

juce::String userLanguageCode()
{
    // GNU order: LANGUAGE (a colon-separated list, first entry wins), then
    // the locale variables.
    for (const char* name : { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" })
    {
        if (const char* value = std::getenv (name); value != nullptr && *value != 0 && *value != ':')
        {
            const auto code = juce::String (value).substring (0, 2).toLowerCase();
            if (code == "c" || code == "po" || ! code.containsOnly ("abcdefghijklmnopqrstuvwxyz") || code.length() != 2)
                return "en";
            return code;
        }
    }
    return "en";
}

#if defined(__linux__)
// Stacks of other threads: each one is asked with a real-time signal whose
// handler copies backtrace() into a preallocated slot. The handler does no
// allocation and takes no lock; names are looked up afterwards, here.
namespace
{
constexpr int slotFrames = 64;
constexpr int answerTimeoutMs = 100;

// The slot's state names the thread it is meant for, so that a late answer
// from an abandoned request can never fill in another thread's stack.
enum Phase : std::uint64_t
{
    asked = 1,
    writing = 2,
    done = 3
};
constexpr std::uint64_t idle = 0;
constexpr std::uint64_t stateOf (pid_t tid, Phase phase) noexcept
{
    return ((std::uint64_t) (std::uint32_t) tid << 2) | phase;
}

struct StackSlot
{
    std::atomic<std::uint64_t> state { idle };
    void* frames[slotFrames] {};
    int count = 0;
    void* interruptedAt = nullptr; // where the thread was when the signal came
};

StackSlot slot;
static_assert (std::atomic<std::uint64_t>::is_always_lock_free, "the signal handler may only use lock-free atomics");
std::atomic<int> stackSignal { 0 };
std::mutex captureLock; // one capture at a time: the slot is shared

pid_t currentTid() noexcept
{
    return (pid_t) syscall (SYS_gettid);
}

void* interruptedPc (void* context) noexcept
{
    const auto* uc = static_cast<const ucontext_t*> (context);
    if (uc == nullptr)
        return nullptr;
#if defined(__x86_64__)
    return reinterpret_cast<void*> (uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return reinterpret_cast<void*> (uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<void*> (uc->uc_mcontext.pc);
#else
    return nullptr;
#endif
}

void answerStackRequest (int, siginfo_t*, void* context)
{
    const int savedErrno = errno;
    const pid_t self = currentTid();
    auto expected = stateOf (self, asked);
    if (slot.state.compare_exchange_strong (expected, stateOf (self, writing)))
    {
        slot.interruptedAt = interruptedPc (context);
        slot.count = backtrace (slot.frames, slotFrames);
        slot.state.store (stateOf (self, done));
    }
    errno = savedErrno;
}

void sleepMs (int ms)
{
    timespec ts { 0, (long) ms * 1000000L };
    nanosleep (&ts, nullptr);
}

// Symbols of one module read from its file: the dynamic table dladdr uses
// lacks the hidden and local functions, which are most of a plug-in's code.
struct FileSymbol
{
    std::uint64_t start = 0, size = 0;
    std::string name;
};

struct ModuleSymbols
{
    std::vector<FileSymbol> symbols; // sorted by start
    std::uint64_t firstLoadAddress = 0;
};

bool readAt (int fd, void* out, size_t bytes, std::uint64_t offset)
{
    return pread (fd, out, bytes, (off_t) offset) == (ssize_t) bytes;
}

ModuleSymbols readModuleSymbols (const char* path)
{
    ModuleSymbols result;
    const int fd = open (path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return result;

    ElfW (Ehdr) header {};
    if (readAt (fd, &header, sizeof (header), 0) && std::memcmp (header.e_ident, ELFMAG, SELFMAG) == 0
        && header.e_shentsize == sizeof (ElfW (Shdr)) && header.e_phentsize == sizeof (ElfW (Phdr)))
    {
        for (int i = 0; i < header.e_phnum; ++i)
        {
            ElfW (Phdr) program {};
            if (readAt (fd, &program, sizeof (program), header.e_phoff + (std::uint64_t) i * sizeof (program))
                && program.p_type == PT_LOAD)
            {
                result.firstLoadAddress = program.p_vaddr & ~(std::uint64_t) (sysconf (_SC_PAGESIZE) - 1);
                break;
            }
        }

        std::vector<ElfW (Shdr)> sections (header.e_shnum);
        if (! sections.empty() && readAt (fd, sections.data(), sections.size() * sizeof (ElfW (Shdr)), header.e_shoff))
        {
            for (const auto& table : sections)
            {
                if (table.sh_type != SHT_SYMTAB || table.sh_link >= sections.size() || table.sh_entsize != sizeof (ElfW (Sym)))
                    continue;
                const auto& strings = sections[table.sh_link];
                std::vector<ElfW (Sym)> entries (table.sh_size / sizeof (ElfW (Sym)));
                std::vector<char> names (strings.sh_size + 1, 0);
                if (! readAt (fd, entries.data(), entries.size() * sizeof (ElfW (Sym)), table.sh_offset)
                    || ! readAt (fd, names.data(), strings.sh_size, strings.sh_offset))
                    continue;
                for (const auto& entry : entries)
                    if (ELF64_ST_TYPE (entry.st_info) == STT_FUNC && entry.st_value != 0 && entry.st_name < strings.sh_size)
                        result.symbols.push_back ({ entry.st_value, entry.st_size, names.data() + entry.st_name });
            }
        }
    }
    close (fd);
    std::sort (result.symbols.begin(), result.symbols.end(),
               [] (const FileSymbol& a, const FileSymbol& b) { return a.start < b.start; });
    return result;
}

std::string demangle (const char* name)
{
    int status = 0;
    char* readable = abi::__cxa_demangle (name, nullptr, nullptr, &status);
    std::string text = (status == 0 && readable != nullptr) ? readable : name;
    std::free (readable);
    if (text.size() > 255)
        text.resize (255);
    return text;
}

std::string frameLine (const char* module, const char* symbol, std::uint64_t value)
{
    char line[512];
    if (symbol != nullptr)
        std::snprintf (line, sizeof (line), "    %-24s %s +0x%llx", module, symbol, (unsigned long long) value);
    else
        std::snprintf (line, sizeof (line), "    %-24s 0x%llx", module, (unsigned long long) value);
    return line;
}

// Same shape as the Windows lines. Without a symbol, the module-relative
// address is written (what addr2line wants), or the raw one without a module.
std::string describeFrame (void* address, std::map<std::string, ModuleSymbols>& cache)
{
    Dl_info info {};
    ElfW (Sym)* dynamicSymbol = nullptr;
    if (dladdr1 (address, &info, reinterpret_cast<void**> (&dynamicSymbol), RTLD_DL_SYMENT) == 0)
        return frameLine ("", nullptr, (std::uint64_t) (uintptr_t) address);

    std::string path = info.dli_fname != nullptr ? info.dli_fname : "";
    if (path.empty() || path[0] != '/')
    {
        // The main program is named by how it was started: use its real file.
        char self[4096];
        if (const auto n = readlink ("/proc/self/exe", self, sizeof (self) - 1); n > 0)
            path.assign (self, (size_t) n);
    }
    const auto slash = path.rfind ('/');
    const std::string module = slash == std::string::npos ? path : path.substr (slash + 1);
    const auto where = (std::uint64_t) (uintptr_t) address;

    if (info.dli_sname != nullptr && info.dli_saddr != nullptr)
    {
        const auto start = (std::uint64_t) (uintptr_t) info.dli_saddr;
        if (dynamicSymbol == nullptr || dynamicSymbol->st_size == 0 || where < start + dynamicSymbol->st_size)
            return frameLine (module.c_str(), demangle (info.dli_sname).c_str(), where - start);
    }

    auto found = cache.find (path);
    if (found == cache.end())
        found = cache.emplace (path, readModuleSymbols (path.c_str())).first;
    const auto& symbols = found->second;
    const auto bias = (std::uint64_t) (uintptr_t) info.dli_fbase - symbols.firstLoadAddress;
    const auto fileAddress = where - bias;

    auto next = std::upper_bound (symbols.symbols.begin(), symbols.symbols.end(), fileAddress,
                                  [] (std::uint64_t a, const FileSymbol& s) { return a < s.start; });
    if (next != symbols.symbols.begin())
    {
        const auto& candidate = *(next - 1);
        if (fileAddress < candidate.start + std::max<std::uint64_t> (candidate.size, 1))
            return frameLine (module.c_str(), demangle (candidate.name.c_str()).c_str(), fileAddress - candidate.start);
    }
    return frameLine (module.c_str(), nullptr, fileAddress);
}

// The first frames are the handler's and the signal trampoline's; what the
// thread was doing starts at the interrupted program counter.
int firstInterruptedFrame (void* const* frames, int count, void* interruptedAt)
{
    for (int i = 0; i < std::min (count, 8); ++i)
        if (interruptedAt != nullptr && frames[i] == interruptedAt)
            return i;
    return std::min (count, 2); // handler and trampoline
}
} // namespace

bool prepareStackCapture()
{
    static std::once_flag once;
    std::call_once (once, [] {
        // The first backtrace() loads the unwinder, which allocates: do it
        // here rather than inside the handler.
        void* warmUp[4];
        backtrace (warmUp, 4);

        // Only a signal nobody handles yet: never replace the host's handler.
        for (int signal = SIGRTMIN + 8; signal <= SIGRTMAX; ++signal)
        {
            struct sigaction current
            {
            };
            if (sigaction (signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0
                || current.sa_handler != SIG_DFL)
                continue;

            struct sigaction action
            {
            };
            action.sa_sigaction = answerStackRequest;
            action.sa_flags = SA_RESTART | SA_SIGINFO;
            sigemptyset (&action.sa_mask);
            if (sigaction (signal, &action, nullptr) == 0)
            {
                stackSignal = signal;
                break;
            }
        }
    });
    return stackSignal.load() != 0;
}

std::vector<ThreadStack> captureOtherThreadStacks (int maxFrames)
{
    std::vector<ThreadStack> stacks;
    const int signal = stackSignal.load();
    if (signal == 0)
        return stacks;

    std::lock_guard<std::mutex> guard (captureLock);
    const pid_t process = getpid();
    const pid_t self = currentTid();

    std::vector<pid_t> threads;
    if (DIR* tasks = opendir ("/proc/self/task"))
    {
        while (const dirent* entry = readdir (tasks))
            if (const auto tid = (pid_t) std::atol (entry->d_name); tid > 0 && tid != self)
                threads.push_back (tid);
        closedir (tasks);
    }

    std::map<std::string, ModuleSymbols> symbolCache;
    void* frames[slotFrames];
    for (const auto tid : threads)
    {
        slot.count = 0;
        slot.interruptedAt = nullptr;
        slot.state.store (stateOf (tid, asked));
        if (syscall (SYS_tgkill, process, tid, signal) != 0)
        {
            slot.state.store (idle); // the thread has ended meanwhile
            continue;
        }

        ThreadStack stack;
        stack.threadId = (unsigned long) tid;
        const auto answered = stateOf (tid, done);
        for (int waited = 0; waited < answerTimeoutMs && slot.state.load() != answered; ++waited)
            sleepMs (1);

        auto expected = stateOf (tid, asked);
        if (slot.state.compare_exchange_strong (expected, idle))
        {
            stack.answered = false; // busy with the signal blocked, or stopped
        }
        else
        {
            // Answered, or still writing: a backtrace takes microseconds.
            for (int waited = 0; waited < 1000 && slot.state.load() != answered; ++waited)
                sleepMs (1);
            if (slot.state.load() != answered)
            {
                stackSignal = 0; // the slot may still be written: stop asking
                stack.answered = false;
                stacks.push_back (std::move (stack));
                break;
            }
            const int count = slot.count;
            std::copy (slot.frames, slot.frames + count, frames);
            const int first = firstInterruptedFrame (frames, count, slot.interruptedAt);
            for (int i = first; i < count && i - first < maxFrames && frames[i] != nullptr; ++i)
                stack.frames.push_back (describeFrame (frames[i], symbolCache));
        }
        slot.state.store (idle);
        stacks.push_back (std::move (stack));
    }
    return stacks;
}
#else
bool prepareStackCapture()
{
    return false;
}
std::vector<ThreadStack> captureOtherThreadStacks (int)
{
    return {};
}
#endif

bool canWriteMinidumps() noexcept
{
    return false;
}
bool writeMinidump (const juce::File&)
{
    return false;
}
} // namespace zo::core::platform

#endif
