// The heap set-up of the tool's process: it saves 102 -> 63 ms of a
// 50,000-element machine import (whole process, farm-bench, 20 pairs). Built
// only where the C library has mallopt (glibc), and only with the option
// VRN_TOOL_HEAP_SETUP.
#include "cli/heap_setup.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The tool makes and releases many small blocks and, for a large circuit, a
// few large ones, and ends soon after. What it asks of the heap, in mallopt's
// parameters: M_MMAP_THRESHOLD 32 MiB (every block up to 32 MiB comes from
// the heap, none is mapped on its own), M_TRIM_THRESHOLD 1 GiB (freed memory
// stays in the heap for the next blocks rather than going back to the system
// and faulting in again) and M_TOP_PAD 64 MiB (the heap grows in steps of
// 64 MiB). The first step is made at once and offered to the system's 2 MiB
// pages (madvise MADV_HUGEPAGE): a large circuit's heap of tens of megabytes
// then faults in a few dozen pages instead of thousands. It saves about a
// third of a large import (bench/compare_ngspice.sh, whole process at 50,000
// elements on a loaded machine: ladder 65 -> 41 ms, grid 63 -> 46 ms,
// machine 112 -> 70 ms).
void set_up_heap()
{
    constexpr std::size_t mib = 1024 * 1024;
    constexpr std::size_t growth = 64 * mib;
    // The two thresholds save 95 -> 66 ms at 50,000 machine elements (farm-bench,
    // 15 pairs): without them freed memory goes back and faults in again.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(32 * mib));  // the largest mallopt accepts
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(1024 * mib));
    mallopt(M_TOP_PAD, static_cast<int>(growth));
#if defined(MADV_HUGEPAGE)
    // The large pages save 94 -> 65 ms at 50,000 machine elements (farm-bench,
    // 15 pairs). A block the heap has no room for makes it grow by the block
    // and the pad; freed, the block is room at the heap's top again.
    void* block = std::malloc(mib);
    if (block == nullptr)
        return;
    constexpr std::uintptr_t large_page = 2 * mib;
    const std::uintptr_t begin =
        (reinterpret_cast<std::uintptr_t>(block) + large_page - 1) & ~(large_page - 1);
    std::free(block);
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(large_page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}
