// The fixed layout (borders, working window, status line), centred messages and warnings.
#pragma once

#include <string_view>

namespace velkor {

// The name-and-version line written over the top border.
inline constexpr std::string_view NameAndVersion = " VELKOR 1.0 - the disk catalogue ";

// Records the text mode, attribute and cursor shape found at start-up.
void rememberScreen();
// Sets the screen to textMode and screenLines; resets the current attribute.
void applyTextMode();

// Both borders, the working window cleared in NormalText and current, cursor hidden.
void drawScreenFrame();
// Redraws the bottom border; leaves the working window current in NormalText.
void clearStatusLine();
// Text centred on the bottom border in Highlight.
void showStatus(std::string_view text);
// Clears working-window row and writes text centred on it in the current attribute.
void showCentered(int row, std::string_view text);
// showCentered on middleRow + offset.
void showAtMiddle(int offset, std::string_view text);
// drawScreenFrame, then the text centred on middleRow.
void showScreenMessage(std::string_view text);
// A warning on working-window row 2 with the error sound.
void warn(std::string_view text);

} // namespace velkor
