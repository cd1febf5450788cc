// Which display adapter the terminal the program runs on stands for.
#pragma once

namespace velkor {

// The graphicsDriver code of the terminal: a colour terminal of 50 rows or more is a VGA
// (9), of 43 rows or more an EGA (3), any other colour terminal an MCGA (2), a terminal
// without colours a Hercules monochrome adapter (7); -2 when there is no terminal
// to ask or it does not tell its size.
int detectDisplayAdapter();

} // namespace velkor
