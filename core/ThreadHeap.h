#pragma once

#include <cstddef>
#include <cstdlib>

// The QML engine loads its types on a thread of its own while the window's thread
// waits for them. With glibc each thread that allocates takes a heap of its own,
// which glibc makes usable a few pages at a time, one system call each: a few
// hundred before the window's first frame. A heap outlives its thread and goes to
// the next thread that starts allocating. A thread that grows its heap by 2 MB at
// once before it ends (with blocks it frees again: the pages stay untouched, so no
// memory is taken) hands a later thread, the loader, a heap that needs no such calls.
// Elsewhere this does nothing.
namespace ThreadHeap {

inline void growForTheNextThread()
{
#if defined(__GLIBC__)
    constexpr int Blocks = 16;
    constexpr std::size_t BlockSize = 120 * 1024; // below the size glibc maps on its own
    void *blocks[Blocks];
    for (void *&b : blocks)
        b = std::malloc(BlockSize);
    for (void *b : blocks)
        std::free(b);
#endif
}

} // namespace ThreadHeap
