// Large blocks straight from the kernel, aligned so that a large page fits each.
#include "platform/memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace velkor {

void* takeLargeBlock() {
    // Twice the size, so that an aligned block lies inside; the rest goes back at once.
    const std::size_t mapped = 2 * LargeBlockBytes;
    void* map = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(map);
    const std::uintptr_t aligned = (start + LargeBlockBytes - 1) & ~(LargeBlockBytes - 1);
    if (aligned > start)
        munmap(map, aligned - start);
    if (const std::uintptr_t end = aligned + LargeBlockBytes; end < start + mapped)
        munmap(reinterpret_cast<void*>(end), start + mapped - end);
    (void)madvise(reinterpret_cast<void*>(aligned), LargeBlockBytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void giveLargeBlock(void* block) {
    if (block)
        munmap(block, LargeBlockBytes);
}

} // namespace velkor
