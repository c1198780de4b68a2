#pragma once

#include <juce_core/juce_core.h>

// The temporary files of the writers open right now, in a form a signal
// handler can read: fixed slots of plain bytes behind atomic flags, no
// allocation and no lock, so an interrupted tool can remove them on its way out.
namespace zo::core::fs::temporaries
{
// A slot for this file's path, or -1 when all are taken or the path is too
// long (the file is then only removed by the writer or as stale later).
int add (const juce::File& file) noexcept;
void remove (int slot) noexcept;

// Calls removeFile on every registered path; async-signal-safe as long as
// removeFile is.
void forEach (void (*removeFile) (const char* utf8Path) noexcept) noexcept;
} // namespace zo::core::fs::temporaries
