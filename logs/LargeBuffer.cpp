/*
 * Allocates large buffers untouched and, on Linux, advises them for transparent huge pages and
 * prefaults them; elsewhere each call does nothing with its arguments.
 */
#include "LargeBuffer.h"

#include <cstdint>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace LargeBuffer {

void adviseHugePages(void *data, size_t size)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // 2 << 20 is 2 MiB.
    constexpr uintptr_t huge = 2u << 20;
    // The start is rounded up and the end rounded down, so only whole huge pages inside the buffer
    // are advised. For example, data at 0x1F0000 with 5 MiB gives 0x200000 to 0x600000, 4 MiB.
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + huge - 1) & ~(huge - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(huge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

void populate(void *data, size_t size)
{
#ifdef __linux__
#ifndef MADV_POPULATE_WRITE
// Defined when the system headers lack it, so the call is still made and the running kernel
// decides.
#define MADV_POPULATE_WRITE 23
#endif
    constexpr uintptr_t page = 4096;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE); // older kernels: EINVAL, no harm
#else
    (void)data;
    (void)size;
#endif
}

void prepare(void *data, size_t size)
{
    // Advice comes before populating, since touched memory no longer gains from it.
    adviseHugePages(data, size);
    populate(data, size);
}

QByteArray allocate(qsizetype size)
{
    // Left uninitialised so no page is touched before the advice.
    QByteArray b(size, Qt::Uninitialized);
    adviseHugePages(b.data(), size_t(size));
    return b;
}

} // namespace LargeBuffer
