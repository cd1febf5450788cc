// The colour roles and the three built-in colour tables.
#pragma once

#include <array>
#include <cstdint>

namespace velkor {

enum ColorRole : std::uint8_t {
    UnchangedFile = 0,
    ModifiedFile = 1,
    AddedFile = 2,
    DeletedFile = 3,
    Highlight = 4,
    Border = 5,
    ErrorText = 6,
    WarningText = 7,
    MenuSelected = 8,
    MenuText = 9,
    NormalText = 10,
};

using ColorTable = std::array<std::uint8_t, 11>;

inline constexpr ColorTable MonochromeColors = {0x07, 0x0F, 0x87, 0x70, 0x09, 0x01,
                                                0x8F, 0x0F, 0x70, 0x07, 0x07};
inline constexpr ColorTable ColourColors = {0x71, 0x38, 0x28, 0x4F, 0x1E, 0x17,
                                            0xCF, 0x1E, 0x3F, 0x1E, 0x71};
inline constexpr ColorTable ThirdColors = {0x71, 0x30, 0x2F, 0x4F, 0x1F, 0x1E,
                                           0xCF, 0x9E, 0x3F, 0x1E, 0x71};

// The attribute of a role in the current colour table.
std::uint8_t color(ColorRole role);

// Copies the default table chosen by the whole value of textMode into colorTable.
void selectDefaultColors();

} // namespace velkor
