#pragma once

// The program's start allocates a few MB of fresh memory before the window's first
// frame: its own heap (the window's thread) and that of the QML loader thread. The
// kernel maps fresh memory a 4 KB page at a time, one fault per page at the first
// touch, and on a virtual machine a fault costs several microseconds: some thousands
// of them before the first frame. `growAhead` grows a heap by a few MB and asks the
// kernel for 2 MB pages there (Linux transparent huge pages, on request or always):
// one fault then maps 2 MB. The part below the heap's first 2 MB boundary is set
// aside, untouched, so that what follows is allocated on the large pages.
//
// With glibc each thread that allocates takes a heap of its own; a heap outlives its
// thread and goes to the next thread that starts allocating. Elsewhere (another C
// library, glibc before 2.33, a sanitizer's allocator) `growAhead` does nothing, and
// so it does where the environment variable VESKO_START_HEAP is "0" (to compare
// starts with and without it on the same build).
namespace StartHeap {

// Whether this build grows heaps ahead at all (glibc 2.33 or later on Linux, no
// sanitizer's allocator).
bool supported();

// Grows the calling thread's heap ahead. The window's thread calls it first thing in
// main; a thread that ends before the QML loader starts calls it to hand the loader a
// grown heap.
void growAhead();

} // namespace StartHeap
