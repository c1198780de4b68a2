#if defined(_WIN32)

#include "core/Platform.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include <windows.h>
#include <shlobj.h>
// After windows.h: these two rely on its types.
#include <dbghelp.h>
#include <tlhelp32.h>

#if defined(_MSC_VER)
#pragma comment(lib, "dbghelp.lib")
#endif

#if defined(__GNUC__)
#include <cstdlib>
#include <cxxabi.h>
#endif

namespace zo::core::platform
{
juce::File appDataFolder()
{
    wchar_t path[MAX_PATH + 1] = {};
    if (SHGetSpecialFolderPathW (nullptr, path, CSIDL_APPDATA, FALSE))
        return juce::File (juce::String (path));

    if (const wchar_t* env = _wgetenv (L"APPDATA"); env != nullptr && *env != 0)
        return juce::File (juce::String (env));

    return {};
}

std::uint64_t tickCountMs() noexcept
{
    return (std::uint64_t) GetTickCount64();
}

unsigned long processId() noexcept
{
    return (unsigned long) GetCurrentProcessId();
}

bool isProcessRunning (unsigned long id) noexcept
{
    const HANDLE process = OpenProcess (PROCESS_QUERY_LIMITED_INFORMATION, FALSE, (DWORD) id);
    if (process == nullptr)
        return GetLastError() == ERROR_ACCESS_DENIED; // there, but not ours to look at
    DWORD code = 0;
    const bool running = GetExitCodeProcess (process, &code) && code == STILL_ACTIVE;
    CloseHandle (process);
    return running;
}

const char* systemName() noexcept
{
    return "Windows";
}

unsigned long threadId() noexcept
{
    return (unsigned long) GetCurrentThreadId();
}

juce::String userLanguageCode()
{
    wchar_t buffer[16] = {};
    if (GetLocaleInfoW (LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, buffer, 16) > 0)
        return juce::String (buffer).toLowerCase();
    return "en";
}

namespace
{
// The debug-help functions are not thread-safe: every call goes through this lock.
std::mutex symbolLock;
bool symbolsReady = false;

// GCC and clang (mingw) builds name their functions the Itanium way, which the
// debug-help library does not undecorate.
std::string readableName (const char* name)
{
#if defined(__GNUC__)
    if (name[0] == '_' && name[1] == 'Z')
    {
        int status = 0;
        if (char* plain = abi::__cxa_demangle (name, nullptr, nullptr, &status); plain != nullptr)
        {
            std::string result (plain);
            std::free (plain);
            if (status == 0)
                return result;
        }
    }
#endif
    return name;
}

std::string frameLine (const char* module, const char* symbol, unsigned long long value)
{
    char line[512];
    if (symbol != nullptr)
        std::snprintf (line, sizeof (line), "    %-24s %s +0x%llx", module, symbol, value);
    else
        std::snprintf (line, sizeof (line), "    %-24s 0x%llx", module, value);
    return line;
}

// What the walk needs of a thread, taken while it was suspended: its registers
// and a copy of the top of its stack. The walk reads the copy, so it sees the
// stack as it was even when the thread has run on since (or the first walk is
// slow, loading symbols).
struct ThreadSnapshot
{
    DWORD threadId = 0;
    HANDLE thread = nullptr;
    CONTEXT context {};
    DWORD64 stackLow = 0;
    std::vector<unsigned char> stack; // sized before the thread is suspended
    std::size_t stackBytes = 0;
};

constexpr std::size_t stackCopyBytes = 64 * 1024;

// The snapshot the walk is reading (set under symbolLock).
const ThreadSnapshot* walking = nullptr;

// Addresses inside the copied stack come from the copy, everything else
// (code, unwind tables, older frames) from the process itself.
BOOL CALLBACK readMemory (HANDLE process, DWORD64 base, PVOID buffer, DWORD size, LPDWORD read)
{
    if (walking != nullptr && base >= walking->stackLow && base + size <= walking->stackLow + walking->stackBytes)
    {
        std::memcpy (buffer, walking->stack.data() + (base - walking->stackLow), size);
        *read = size;
        return TRUE;
    }
    SIZE_T done = 0;
    const BOOL ok =
        ReadProcessMemory (process, reinterpret_cast<LPCVOID> (static_cast<std::uintptr_t> (base)), buffer, size, &done);
    *read = (DWORD) done;
    return ok;
}

// Called while the thread is suspended: no allocation (it may hold the heap
// lock), only a query of the stack's memory region and a copy into the
// buffer sized beforehand.
void copyStackTop (ThreadSnapshot& snapshot, DWORD64 stackPointer)
{
    MEMORY_BASIC_INFORMATION region {};
    const auto* top = reinterpret_cast<const unsigned char*> (static_cast<std::uintptr_t> (stackPointer));
    if (VirtualQuery (top, &region, sizeof (region)) == 0 || region.State != MEM_COMMIT)
        return;
    const auto* end = static_cast<const unsigned char*> (region.BaseAddress) + region.RegionSize;
    snapshot.stackBytes = std::min<std::size_t> ((std::size_t) (end - top), snapshot.stack.size());
    std::memcpy (snapshot.stack.data(), top, snapshot.stackBytes);
    snapshot.stackLow = stackPointer;
}

DWORD64 stackPointerOf (const CONTEXT& context)
{
#if defined(_M_X64) || defined(__x86_64__)
    return context.Rsp;
#elif defined(_M_ARM64) || defined(__aarch64__)
    return context.Sp;
#else
    return context.Esp;
#endif
}

// Caller holds symbolLock. The context is the thread's, read while it was suspended.
std::vector<std::string> walkStack (HANDLE process, HANDLE thread, CONTEXT& context, int maxFrames)
{
    STACKFRAME64 frame {};
#if defined(_M_X64) || defined(__x86_64__)
    const DWORD machine = IMAGE_FILE_MACHINE_AMD64;
    frame.AddrPC.Offset = context.Rip;
    frame.AddrFrame.Offset = context.Rbp;
    frame.AddrStack.Offset = context.Rsp;
#elif defined(_M_ARM64) || defined(__aarch64__)
    const DWORD machine = IMAGE_FILE_MACHINE_ARM64;
    frame.AddrPC.Offset = context.Pc;
    frame.AddrFrame.Offset = context.Fp;
    frame.AddrStack.Offset = context.Sp;
#else
    const DWORD machine = IMAGE_FILE_MACHINE_I386;
    frame.AddrPC.Offset = context.Eip;
    frame.AddrFrame.Offset = context.Ebp;
    frame.AddrStack.Offset = context.Esp;
#endif
    frame.AddrPC.Mode = AddrModeFlat;
    frame.AddrFrame.Mode = AddrModeFlat;
    frame.AddrStack.Mode = AddrModeFlat;

    std::vector<std::string> lines;
    for (int i = 0; i < maxFrames; ++i)
    {
        if (! StackWalk64 (machine, process, thread, &frame, &context, readMemory, SymFunctionTableAccess64, SymGetModuleBase64,
                           nullptr))
            break;
        const DWORD64 pc = frame.AddrPC.Offset;
        if (pc == 0)
            break;

        char module[MAX_PATH] = "";
        if (const DWORD64 base = SymGetModuleBase64 (process, pc); base != 0)
        {
            char path[MAX_PATH] = "";
            if (GetModuleFileNameA (reinterpret_cast<HMODULE> (static_cast<std::uintptr_t> (base)), path, MAX_PATH) > 0)
            {
                const char* name = path;
                for (const char* c = path; *c != 0; ++c)
                    if (*c == '\\' || *c == '/')
                        name = c + 1;
                lstrcpynA (module, name, MAX_PATH);
            }
        }

        alignas (SYMBOL_INFO) char buffer[sizeof (SYMBOL_INFO) + 256 * sizeof (CHAR)] = {};
        auto* symbol = reinterpret_cast<SYMBOL_INFO*> (buffer);
        symbol->SizeOfStruct = sizeof (SYMBOL_INFO);
        symbol->MaxNameLen = 255;
        DWORD64 displacement = 0;
        if (SymFromAddr (process, pc, &displacement, symbol))
            lines.push_back (frameLine (module, readableName (symbol->Name).c_str(), (unsigned long long) displacement));
        else
            lines.push_back (frameLine (module, nullptr, (unsigned long long) pc));
    }
    return lines;
}
} // namespace

bool prepareStackCapture()
{
    return true;
}

std::vector<ThreadStack> captureOtherThreadStacks (int maxFrames)
{
    std::vector<ThreadStack> stacks;
    std::lock_guard<std::mutex> guard (symbolLock);
    const HANDLE process = GetCurrentProcess();

    // Every thread's registers and stack top first, all of it before the
    // debug-help library loads its symbols (which can take seconds).
    std::vector<ThreadSnapshot> snapshots;
    if (const HANDLE list = CreateToolhelp32Snapshot (TH32CS_SNAPTHREAD, 0); list != INVALID_HANDLE_VALUE)
    {
        const DWORD processId = GetCurrentProcessId();
        const DWORD self = GetCurrentThreadId();
        THREADENTRY32 entry {};
        entry.dwSize = sizeof (entry);
        for (BOOL more = Thread32First (list, &entry); more; more = Thread32Next (list, &entry))
        {
            if (entry.th32OwnerProcessID != processId || entry.th32ThreadID == self)
                continue;

            ThreadSnapshot snapshot;
            snapshot.threadId = entry.th32ThreadID;
            snapshot.thread =
                OpenThread (THREAD_QUERY_INFORMATION | THREAD_GET_CONTEXT | THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
            if (snapshot.thread == nullptr)
                continue;
            snapshot.stack.resize (stackCopyBytes);
            snapshot.context.ContextFlags = CONTEXT_FULL;

            bool haveContext = false;
            if (SuspendThread (snapshot.thread) != (DWORD) -1)
            {
                haveContext = GetThreadContext (snapshot.thread, &snapshot.context) != FALSE;
                if (haveContext)
                    copyStackTop (snapshot, stackPointerOf (snapshot.context));
                ResumeThread (snapshot.thread);
            }
            if (haveContext)
                snapshots.push_back (std::move (snapshot));
            else
                CloseHandle (snapshot.thread);
        }
        CloseHandle (list);
    }

    if (! symbolsReady)
    {
        // Undecorated names, deferred loading, line numbers.
        SymSetOptions (0x16);
        SymInitialize (process, nullptr, TRUE);
        symbolsReady = true;
    }

    for (auto& snapshot : snapshots)
    {
        walking = &snapshot;
        ThreadStack stack;
        stack.threadId = (unsigned long) snapshot.threadId;
        stack.frames = walkStack (process, snapshot.thread, snapshot.context, maxFrames);
        walking = nullptr;
        stacks.push_back (std::move (stack));
        CloseHandle (snapshot.thread);
    }
    return stacks;
}

bool canWriteMinidumps() noexcept
{
    return true;
}

bool writeMinidump (const juce::File& file)
{
    const HMODULE debugHelp = LoadLibraryW (L"dbghelp.dll");
    if (debugHelp == nullptr)
        return false;

    using WriteDump = BOOL (WINAPI*) (HANDLE, DWORD, HANDLE, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION,
                                      PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION);
    const auto write = reinterpret_cast<WriteDump> (reinterpret_cast<void*> (GetProcAddress (debugHelp, "MiniDumpWriteDump")));
    if (write == nullptr)
        return false;

    const HANDLE out = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return false;

    BOOL written = FALSE;
    {
        // MiniDumpWriteDump shares the debug-help library's state with the stack walk.
        std::lock_guard<std::mutex> guard (symbolLock);
        written = write (GetCurrentProcess(), GetCurrentProcessId(), out, static_cast<MINIDUMP_TYPE> (0x1000), nullptr, nullptr,
                         nullptr); // with thread information
    }
    CloseHandle (out);
    return written != FALSE;
}
} // namespace zo::core::platform

#endif
