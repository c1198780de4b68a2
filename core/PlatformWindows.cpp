#if defined(_WIN32)

#include "core/Platform.h"

#include <cstdint>
#include <cstdio>
#include <mutex>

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

std::uint64_t tickCountMs() noexcept { return (std::uint64_t) GetTickCount64(); }

unsigned long processId() noexcept { return (unsigned long) GetCurrentProcessId(); }

unsigned long threadId() noexcept { return (unsigned long) GetCurrentThreadId(); }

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
        if (! StackWalk64 (machine, process, thread, &frame, &context, nullptr,
                           SymFunctionTableAccess64, SymGetModuleBase64, nullptr))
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

bool prepareStackCapture() { return true; }

std::vector<ThreadStack> captureOtherThreadStacks (int maxFrames)
{
    std::vector<ThreadStack> stacks;
    std::lock_guard<std::mutex> guard (symbolLock);
    const HANDLE process = GetCurrentProcess();
    if (! symbolsReady)
    {
        // Undecorated names, deferred loading, line numbers.
        SymSetOptions (0x16);
        SymInitialize (process, nullptr, TRUE);
        symbolsReady = true;
    }

    const HANDLE snapshot = CreateToolhelp32Snapshot (TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return stacks;

    const DWORD processId = GetCurrentProcessId();
    const DWORD self = GetCurrentThreadId();
    THREADENTRY32 entry {};
    entry.dwSize = sizeof (entry);
    for (BOOL more = Thread32First (snapshot, &entry); more; more = Thread32Next (snapshot, &entry))
    {
        if (entry.th32OwnerProcessID != processId || entry.th32ThreadID == self)
            continue;

        const HANDLE thread = OpenThread (THREAD_QUERY_INFORMATION | THREAD_GET_CONTEXT | THREAD_SUSPEND_RESUME,
                                          FALSE, entry.th32ThreadID);
        if (thread == nullptr)
            continue;

        // Suspended only for reading its registers; nothing here may allocate,
        // the thread could hold the heap lock.
        CONTEXT context {};
        context.ContextFlags = CONTEXT_FULL;
        bool haveContext = false;
        if (SuspendThread (thread) != (DWORD) -1)
        {
            haveContext = GetThreadContext (thread, &context) != FALSE;
            ResumeThread (thread);
        }

        if (haveContext)
        {
            ThreadStack stack;
            stack.threadId = (unsigned long) entry.th32ThreadID;
            stack.frames = walkStack (process, thread, context, maxFrames);
            stacks.push_back (std::move (stack));
        }
        CloseHandle (thread);
    }
    CloseHandle (snapshot);
    return stacks;
}

bool canWriteMinidumps() noexcept { return true; }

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

    const HANDLE out = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return false;

    BOOL written = FALSE;
    {
        // MiniDumpWriteDump shares the debug-help library's state with the stack walk.
        std::lock_guard<std::mutex> guard (symbolLock);
        written = write (GetCurrentProcess(), GetCurrentProcessId(), out,
                         static_cast<MINIDUMP_TYPE> (0x1000), nullptr, nullptr, nullptr); // with thread information
    }
    CloseHandle (out);
    return written != FALSE;
}
} // namespace zo::core::platform

#endif
