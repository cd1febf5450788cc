// The fixed layout (borders, working window, status line), centred messages, boxes,
// warnings, sounds and the key prompt.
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

// The name-and-version line written over the top border.
inline constexpr std::string_view nameAndVersion = " VELKOR 1.0 - the disk catalogue ";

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
// A framed, shadowed box around the interior (absolute coordinates); leaves the interior
// as the current window.
void drawBox(int left, int top, int right, int bottom, std::uint8_t interior, std::uint8_t frame,
             std::uint8_t shadow, std::string_view title, std::string_view caption);
// Clears the current window and hides the cursor.
void clearWindow();
void hideCursor();
void showCursor();
// A warning on working-window row 2 with the error sound.
void warn(std::string_view text);

// A tone of hz for ms milliseconds; 18 Hz and below is silent but still waits.
void playTone(int hz, int ms);
void errorSound();
// The key-stroke tone, then one key code.
int readKeyWithPrompt();
// One key code without the tone (the second code of an extended key in the editor).
int readKeyRaw();
// True when the printer port reports no I/O error; a printer that cannot be asked is
// not ready.
bool printerReady(int printer);

} // namespace velkor
