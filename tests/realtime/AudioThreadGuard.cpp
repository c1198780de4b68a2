// Counting replacements for the allocator and the blocking calls. They only
// count while the calling thread is inside an AudioScope and otherwise pass
// straight through to the C library.

// The replacements themselves are plain definitions: with the hardened
// build's _FORTIFY_SOURCE the C library's headers would wrap read() inline.
#undef _FORTIFY_SOURCE
#include "AudioThreadGuard.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>
#include <time.h>
#include <unistd.h>

namespace rtguard
{
namespace
{
// The flag is per thread, so calls made by other threads pass uncounted meanwhile. It has no
// depth, so scopes on one thread must not nest: the end of the inner one would stop the counting
// for the rest of the outer.
thread_local bool inAudio = false;
// The totals are shared by every thread and start from constants, so they are usable even if
// malloc runs before dynamic initialisation.
std::atomic<int> allocations { 0 }, locks { 0 }, io { 0 };

// Relaxed order is enough for a plain total, but it orders nothing else: a reader that wants the
// final number must first synchronise with the counted thread, for example by joining it.
inline void note (std::atomic<int>& counter) noexcept
{
    if (inAudio)
        counter.fetch_add (1, std::memory_order_relaxed);
}

// RTLD_NEXT starts the search after the object that holds this code. A plain lookup of the name
// could find the replacement itself, and the call would recurse without end.
template <typename Fn>
Fn real (const char* name) noexcept
{
    return reinterpret_cast<Fn> (dlsym (RTLD_NEXT, name));
}
} // namespace

AudioScope::AudioScope() noexcept
{
    inAudio = true;
}
AudioScope::~AudioScope() noexcept
{
    inAudio = false;
}

Counts counts() noexcept
{
    return { allocations.load(), locks.load(), io.load() };
}

void resetCounts() noexcept
{
    allocations = 0;
    locks = 0;
    io = 0;
}
} // namespace rtguard

using rtguard::note;

extern "C"
{
    // The allocator goes through glibc's own entry points rather than dlsym, because dlsym may
    // allocate and would come back into malloc before the pointer was known.
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
    // What code built with _FORTIFY_SOURCE calls instead of read().
    ssize_t __read_chk (int, void*, size_t, size_t);

    void* malloc (size_t size)
    {
        note (rtguard::allocations);
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        note (rtguard::allocations);
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, size_t size)
    {
        note (rtguard::allocations);
        return __libc_realloc (p, size);
    }

    void free (void* p)
    {
        // Freeing null does no work and is not counted. Any other free lands in the allocation
        // total, so one new and delete pair gives 2.
        if (p != nullptr)
            note (rtguard::allocations);
        __libc_free (p);
    }

    int posix_memalign (void** out, size_t alignment, size_t size)
    {
        note (rtguard::allocations);
        *out = __libc_memalign (alignment, size);
        return *out != nullptr ? 0 : ENOMEM;
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        note (rtguard::allocations);
        return __libc_memalign (alignment, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        note (rtguard::allocations);
        return __libc_memalign (alignment, size);
    }

// The count is taken before the call, so calls that fail count too. The static pointer is looked
// up on the first call of each function and reused afterwards. For example, the fsync entry
// becomes int fsync (int fd), which adds 1 to io and returns next (fd).
#define ZUV_COUNTED(counter, ret, name, params, args)                                                                            \
    ret name params                                                                                                              \
    {                                                                                                                            \
        note (rtguard::counter);                                                                                                 \
        static auto next = rtguard::real<ret (*) params> (#name);                                                                \
        return next args;                                                                                                        \
    }

    // The locks total also takes in waits and sleeps, and a trylock counts even when it does not
    // get the mutex. Unlocking has no entry, so a lock_guard adds 1, not 2.
    ZUV_COUNTED (locks, int, pthread_mutex_lock, (pthread_mutex_t * m), (m))
    ZUV_COUNTED (locks, int, pthread_mutex_trylock, (pthread_mutex_t * m), (m))
    ZUV_COUNTED (locks, int, pthread_rwlock_rdlock, (pthread_rwlock_t * l), (l))
    ZUV_COUNTED (locks, int, pthread_rwlock_wrlock, (pthread_rwlock_t * l), (l))
    ZUV_COUNTED (locks, int, pthread_spin_lock, (pthread_spinlock_t * l), (l))
    ZUV_COUNTED (locks, int, pthread_cond_wait, (pthread_cond_t * c, pthread_mutex_t* m), (c, m))
    ZUV_COUNTED (locks, int, pthread_cond_timedwait, (pthread_cond_t * c, pthread_mutex_t* m, const struct timespec* t),
                 (c, m, t))
    ZUV_COUNTED (locks, int, sem_wait, (sem_t * s), (s))
    ZUV_COUNTED (locks, int, sem_timedwait, (sem_t * s, const struct timespec* t), (s, t))
    ZUV_COUNTED (locks, int, nanosleep, (const struct timespec* a, struct timespec* b), (a, b))
    ZUV_COUNTED (locks, int, usleep, (useconds_t u), (u))
    ZUV_COUNTED (io, ssize_t, write, (int fd, const void* b, size_t n), (fd, b, n))
    ZUV_COUNTED (io, ssize_t, read, (int fd, void* b, size_t n), (fd, b, n))
    ZUV_COUNTED (io, ssize_t, __read_chk, (int fd, void* b, size_t n, size_t size), (fd, b, n, size))
    ZUV_COUNTED (io, int, fflush, (FILE * f), (f))
    ZUV_COUNTED (io, FILE*, fopen, (const char* p, const char* m), (p, m))
    ZUV_COUNTED (io, int, fsync, (int fd), (fd))
}
