// Memory for large, long-lived stores, in blocks the system can back with large pages.
#pragma once

#include <cstddef>

namespace velkor {

// The size of a large block, and its alignment.
inline constexpr std::size_t LargeBlockBytes = std::size_t{2} << 20;

// A block of LargeBlockBytes, zeroed, backed by large pages where the system gives them: one
// page fault then costs what 512 cost. Null when the system gives no memory.
void* takeLargeBlock();
// Gives back a block takeLargeBlock gave.
void giveLargeBlock(void* block);

} // namespace velkor
