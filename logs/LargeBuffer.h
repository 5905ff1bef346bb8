#pragma once

// Buffers of whole logs and export chunks. They are handed out untouched and, on
// Linux, advised for transparent huge pages: a buffer of tens of megabytes is then
// faulted in a few 2 MiB pages instead of thousands of 4 KiB ones, which would
// otherwise cost more than filling it.

#include <QByteArray>
#include <cstddef>

namespace LargeBuffer {

// Asks for huge pages over the 2 MiB-aligned part of [data, data + size); the
// memory must not have been touched yet to gain anything.
void adviseHugePages(void *data, size_t size);

// Faults the whole pages of [data, data + size) in with one call (Linux 5.14 on),
// instead of a fault at each first touch, which costs the most where page faults
// are dear (virtual machines); for memory about to be written throughout.
void populate(void *data, size_t size);

// Advised for huge pages and faulted in.
void prepare(void *data, size_t size);

// `size` uninitialised bytes, advised as above.
QByteArray allocate(qsizetype size);

} // namespace LargeBuffer
