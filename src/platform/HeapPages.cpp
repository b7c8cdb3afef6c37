#include "HeapPages.h"

#include "LargeTable.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace HeapPages {
namespace {

// The block below the first huge page of the heap's room, kept to the end of the program.
void *volatile g_below = nullptr;

} // namespace

void reserve(std::size_t bytes)
{
#ifdef TIDEWICK_SANITIZED_HEAP
    (void)bytes;
#else
    constexpr std::size_t HugePage = std::size_t(1) << 21;
    // The most malloc takes from the heap rather than mapping it on its own.
    constexpr std::size_t MostFromHeap = std::size_t(32) << 20;
    constexpr std::size_t DefaultMapThreshold = std::size_t(128) << 10;
    bytes = std::min<std::size_t>(bytes, INT_MAX / 2);
    // The heap grows by the request and this much more, and keeps this much when memory at its
    // top is freed, so that the room made here is not given back and taken again.
    if (mallopt(M_TOP_PAD, int(bytes)) != 1 || mallopt(M_TRIM_THRESHOLD, int(bytes * 2)) != 1)
        return;
    // The free room at the top of the heap; a block a little larger than it grows the heap now.
    std::size_t top = mallinfo2().keepcost;
    std::uintptr_t written = 0; // where growing the heap wrote up to
    if (top < bytes && top + HugePage <= MostFromHeap) {
        mallopt(M_MMAP_THRESHOLD, int(MostFromHeap));
        const std::size_t request = top + HugePage / 2; // more than any free block holds
        // Written to, so that the compiler cannot leave out the pair of calls. Splitting the
        // heap's room writes a header just after the block.
        auto *grow = static_cast<volatile char *>(malloc(request));
        if (grow) {
            grow[0] = 0;
            written = reinterpret_cast<std::uintptr_t>(grow) + request + 64;
        }
        free(const_cast<char *>(grow));
        mallopt(M_MMAP_THRESHOLD, int(DefaultMapThreshold));
        top = mallinfo2().keepcost;
    }
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (end == std::uintptr_t(-1) || top > end)
        return;
    const std::uintptr_t room = end - top;
    advise(reinterpret_cast<const void *>(room), top);
    // Records are made from the bottom of the room up. What lies below its first 2 MB boundary
    // past anything written cannot be a huge page (a range faulted in small pages stays in them),
    // and would be faulted in one small page at a time: it is taken by a block that is never used
    // nor freed (a chunk of exactly that size, its header of 16 bytes first), of which only the
    // page of its header is ever touched.
    const std::uintptr_t boundary =
        (std::max(room + 64, written) + HugePage - 1) & ~(std::uintptr_t(HugePage) - 1);
    if (boundary + HugePage <= end) {
        mallopt(M_MMAP_THRESHOLD, int(MostFromHeap));
        g_below = malloc(boundary - room - 16);
        mallopt(M_MMAP_THRESHOLD, int(DefaultMapThreshold));
    }
#endif
}

void advise(const void *start, std::size_t size)
{
    constexpr std::uintptr_t HugePage = std::uintptr_t(1) << 21;
    const auto from = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = (from + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t last = (from + size) & ~(HugePage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
}

} // namespace HeapPages
