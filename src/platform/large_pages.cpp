#include "platform/large_pages.h"

// Only glibc's own allocator is steered; a sanitizer's allocator is left as it is.
#if defined(__linux__) && defined(__GLIBC__)
#define VELTRO_GLIBC_HEAP 1
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#undef VELTRO_GLIBC_HEAP
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#undef VELTRO_GLIBC_HEAP
#endif
#endif

#include <QThreadPool>

#ifdef VELTRO_GLIBC_HEAP

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25 // Linux 6.1; older kernels refuse it, which only leaves the block in small pages
#endif

namespace veltro::platform {

namespace {

// How far a heap grows at once: the main heap grows by about 12 MiB before the first frame of a
// three-year class, so one step covers the whole start.
constexpr std::size_t kHeapPad = std::size_t(32) << 20;
// Blocks up to this size come from the heap (glibc's own threshold rises to it as such blocks are freed).
constexpr std::size_t kMappingThreshold = std::size_t(32) << 20;
// glibc gives each further arena a heap of this size, aligned to its size (HEAP_MAX_SIZE on 64-bit).
constexpr std::uintptr_t kThreadHeapSize = std::uintptr_t(64) << 20;
// The most heaps (arenas) the threads share: glibc's own bound is eight for each processor, and each heap
// keeps the large pages its thread touched. The document is read on at most eight threads.
constexpr int kMostHeaps = 8;

// The size of a large page when the system hands them out on request, else 0.
std::size_t largePageSize() {
    static const std::size_t size = [] () -> std::size_t {
        char mode[128] = {};
        if (FILE* file = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r")) {
            const bool read = std::fgets(mode, sizeof mode, file) != nullptr;
            std::fclose(file);
            if (!read || std::strstr(mode, "[never]") != nullptr)
                return 0;
        } else {
            return 0;
        }
        unsigned long bytes = 0;
        if (FILE* file = std::fopen("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size", "r")) {
            if (std::fscanf(file, "%lu", &bytes) != 1)
                bytes = 0;
            std::fclose(file);
        }
        return bytes != 0 ? std::size_t(bytes) : std::size_t(2) << 20;
    }();
    return size;
}

std::uintptr_t roundDown(std::uintptr_t at, std::uintptr_t step) {
    return at & ~(step - 1);
}

std::uintptr_t roundUp(std::uintptr_t at, std::uintptr_t step) {
    return roundDown(at + step - 1, step);
}

void advise(std::uintptr_t from, std::uintptr_t to, int advice) {
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, advice);
}

// The heaps asked for large pages while the board started: where the main heap begins, and the threads' heaps.
struct Advised {
    std::mutex mutex;
    std::uintptr_t mainHeap = 0;
    std::vector<std::uintptr_t> threadHeaps;
    std::atomic<bool> over = false; // the start is over: no heap asks for large pages any more
};

Advised& advised() {
    static Advised all;
    return all;
}

} // namespace

void preferLargePages() {
    const std::size_t page = largePageSize();
    if (page == 0)
        return;
    mallopt(M_MMAP_THRESHOLD, int(kMappingThreshold));
    mallopt(M_TOP_PAD, int(kHeapPad));
    // A block larger than the heap's free top makes the main heap grow by the whole pad now.
    void* grow = std::malloc(mallinfo2().keepcost + 1);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t start = end - mallinfo2().arena; // no other arena exists yet
    const auto systemPage = std::uintptr_t(sysconf(_SC_PAGESIZE));
    advise(roundUp(start, systemPage), end, MADV_HUGEPAGE);
    advised().mainHeap = roundUp(start, systemPage);
    // What was used before main is already in small pages; those blocks are turned into large ones.
    advise(roundUp(start, page), roundUp(reinterpret_cast<std::uintptr_t>(grow), page), MADV_COLLAPSE);
    std::free(grow);
}

void largePagesOnThisThread() {
    const std::size_t page = largePageSize();
    thread_local bool asked = false;
    if (page == 0 || asked || advised().over)
        return;
    asked = true;
    void* probe = std::malloc(1);
    const auto at = reinterpret_cast<std::uintptr_t>(probe);
    // The main heap lies below the break; an arena of the thread's own lies in a heap far above it.
    if (probe != nullptr && at > reinterpret_cast<std::uintptr_t>(sbrk(0))) {
        const std::uintptr_t heap = roundDown(at, kThreadHeapSize);
        advise(heap, heap + kThreadHeapSize, MADV_HUGEPAGE);
        {
            Advised& all = advised();
            const std::lock_guard lock(all.mutex);
            if (std::find(all.threadHeaps.cbegin(), all.threadHeaps.cend(), heap) == all.threadHeaps.cend())
                all.threadHeaps.push_back(heap);
        }
        // The heap's first block already has a small page in use (the arena's own header), so the kernel
        // would go on filling the rest of it a small page at a time. A fresh heap's first block is held by
        // one untouched allocation instead, for as long as the thread runs, and the thread's work begins
        // in the next block, a large page. Turning the first block into a large page (MADV_COLLAPSE)
        // would do as well, but it holds every other thread's page faults up while it copies.
        if (at < heap + page / 2) {
            struct Spacer {
                void* block = nullptr;
                ~Spacer() { std::free(block); }
            };
            thread_local Spacer spacer;
            spacer.block = std::malloc(heap + page - at);
        }
    }
    std::free(probe);
}

namespace {

void boundHeaps() {
    mallopt(M_ARENA_MAX, kMostHeaps);
}

} // namespace

void returnFreeMemory() {
    // Large pages serve the start. After it, a heap in large pages keeps a whole large page for the few
    // blocks still used in it, and the kernel gathers a heap's scattered small pages into large ones again,
    // so what is handed back would come back: from the first time on, the heaps take small pages.
    Advised& all = advised();
    if (!all.over.exchange(true)) {
        const std::lock_guard lock(all.mutex);
        const auto systemPage = std::uintptr_t(sysconf(_SC_PAGESIZE));
        if (all.mainHeap != 0)
            advise(all.mainHeap, roundUp(reinterpret_cast<std::uintptr_t>(sbrk(0)), systemPage), MADV_NOHUGEPAGE);
        for (const std::uintptr_t heap : all.threadHeaps)
            advise(heap, heap + kThreadHeapSize, MADV_NOHUGEPAGE);
    }
    malloc_trim(0);
}

} // namespace veltro::platform

#else

namespace veltro::platform {

void preferLargePages() {}
void largePagesOnThisThread() {}
void returnFreeMemory() {}

namespace {

void boundHeaps() {}

} // namespace

} // namespace veltro::platform

#endif

namespace veltro::platform {

void setUpMemory() {
    boundHeaps();
    preferLargePages();
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
}

} // namespace veltro::platform
