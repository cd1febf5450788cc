// Sizes and spaces in bytes: the catalogue's 32-bit fields and the full figures beside them.
#pragma once

#include <algorithm>
#include <cstdint>

namespace velkor {

// The largest size or space a 32-bit field of the catalogue holds; larger ones are stored as
// this, with the full figure kept beside it.
inline constexpr std::int64_t LargestSize = 2147483647;

// bytes as a 32-bit field holds it: 0 to LargestSize.
inline std::int32_t heldToLimit(std::int64_t bytes) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(bytes, 0, LargestSize));
}

} // namespace velkor
