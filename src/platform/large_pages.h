#pragma once

namespace veltro::platform {

// Starting the board fills some tens of megabytes of fresh memory within a fraction of a second: the
// class's document, the records read from it and the board's widgets. Where the kernel maps fresh
// memory a 4 KiB page at a time, the first touch of every page traps into it, and in a virtual machine
// each such trap costs about ten microseconds. Where the system hands out 2 MiB pages on request
// (Linux's transparent huge pages in "madvise" or "always" mode), these ask for them for the heap;
// anywhere else they do nothing.

// First thing in main, before any thread is started: the heaps grow in large steps, large blocks come
// from the heap instead of mappings of their own, and the main heap is backed by large pages.
void preferLargePages();

// First thing on a thread that allocates much while the board starts (the thread that reads the document
// ahead, and the shared pool's threads as they take up a piece of `SideWork`): the heap this thread
// allocates from is backed by large pages too. Asked again on the same thread, it does
// nothing.
void largePagesOnThisThread();

// The board runs all day and opens its screens minutes apart. First thing in main, instead of
// preferLargePages alone, before any thread is started: the shared pool keeps its threads for the whole run
// (Qt's painter hands large fills and image conversions to it, and with Qt's default of ending a thread
// idle for 30 seconds every screen opened after a pause started them all anew, each new thread taking up a
// heap of the allocator again); where the allocator gives threads heaps of their own (glibc), their number
// is bounded; then the heaps are set up for large pages.
void setUpMemory();

// Hands the memory the allocator holds free back to the system: glibc keeps what the program freed, in
// large pages, for as long as the program runs. The first time, it also ends the large pages: the start is
// over, and from then on the heaps take small pages. It takes a while on a large heap, so it is done off
// the program's own thread. Where the allocator hands free memory back itself (Windows) it does nothing.
void returnFreeMemory();

} // namespace veltro::platform
