// Box-drawing characters, framed boxes, the current window and the cursor.
#pragma once

#include <cstdint>
#include <string_view>

namespace velkor {

// Box-drawing characters of code page 437.
inline constexpr char DoubleHorizontal = static_cast<char>(205);
inline constexpr char DoubleVertical = static_cast<char>(186);
inline constexpr char TopLeft = static_cast<char>(201);
inline constexpr char TopRight = static_cast<char>(187);
inline constexpr char BottomLeft = static_cast<char>(200);
inline constexpr char BottomRight = static_cast<char>(188);
inline constexpr char FullBlock = static_cast<char>(219);

// A framed, shadowed box around the interior (absolute coordinates); leaves the interior
// as the current window.
void drawBox(int left, int top, int right, int bottom, std::uint8_t interior, std::uint8_t frame,
             std::uint8_t shadow, std::string_view title, std::string_view caption);
// Clears the current window and hides the cursor.
void clearWindow();
void hideCursor();
void showCursor();

} // namespace velkor
