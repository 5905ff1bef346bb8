#include "StartHeap.h"

#include <cstdlib> // the C library's own macros
#include <cstring>

// A sanitizer brings an allocator of its own, which glibc's heap settings do not reach.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VESKO_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer) \
    || __has_feature(hwaddress_sanitizer)
#define VESKO_SANITIZER_ALLOCATOR 1
#endif
#endif

#if defined(__GLIBC__) && defined(__linux__) && !defined(VESKO_SANITIZER_ALLOCATOR)
#if __GLIBC_PREREQ(2, 33) // mallinfo2
#define VESKO_START_HEAP 1
#endif
#endif

#if VESKO_START_HEAP
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace StartHeap {

#if VESKO_START_HEAP
namespace {

constexpr std::uintptr_t LargePage = std::uintptr_t(2) << 20;
// How far a heap is grown ahead: more than the window's thread or the loader
// allocates before the first frame.
constexpr std::size_t Ahead = std::size_t(6) << 20;
// glibc serves blocks from a mapping of their own above a threshold that it raises to
// the size of the largest mapped block freed so far (up to 32 MB); this one raises it
// above `Ahead`, as the first large block a program frees does anyway.
constexpr std::size_t Threshold = std::size_t(8) << 20;

// The blocks set aside below the first 2 MB boundary of each heap prepared, held
// for good (their pages are never touched, so they take no memory).
std::atomic<void *> setAside[8];

void holdSetAside(void *block)
{
    for (std::atomic<void *> &slot : setAside) {
        void *expected = nullptr;
        if (slot.compare_exchange_strong(expected, block))
            return;
    }
    std::free(block); // more heaps than slots: the block goes back, no harm done
}

void grow()
{
    void *volatile large = std::malloc(Threshold); // a mapping of its own, untouched
    std::free(large);

    const std::size_t mappedBefore = mallinfo2().hblkhd;
    void *block = std::malloc(Ahead);
    if (!block)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + LargePage - 1) & ~(LargePage - 1);
    const std::uintptr_t end = (start + Ahead) & ~(LargePage - 1);
    // From the heap, not from a mapping of its own (the program fixed the threshold):
    // its part from the first 2 MB boundary on is asked for large pages.
    const bool advised = mallinfo2().hblkhd <= mappedBefore && end > first
        && madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE) == 0;
    // Freed, the block joins the heap's free end: the heap stays grown (glibc gives
    // memory back only above twice the threshold).
    std::free(block);
    constexpr std::uintptr_t Header = 64; // glibc's chunk header, with room to spare
    if (!advised || first - start <= Header)
        return;
    void *below = std::malloc(first - start - Header);
    if (reinterpret_cast<std::uintptr_t>(below) == start)
        holdSetAside(below);
    else
        std::free(below); // served from elsewhere: it would set nothing aside
}

} // namespace
#endif

bool supported()
{
#if VESKO_START_HEAP
    return true;
#else
    return false;
#endif
}

void growAhead()
{
#if VESKO_START_HEAP
    const char *onOff = std::getenv("VESKO_START_HEAP");
    if (onOff && std::strcmp(onOff, "0") == 0)
        return;
    grow();
#endif
}

} // namespace StartHeap
