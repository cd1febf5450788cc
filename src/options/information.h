// The two information pages.
#pragma once

namespace velkor {

// Page 1: every option and a few facts of the run; then Enter shows page 2, the counts of
// the catalogue's records filled in volume by volume, until Enter; Esc on page 1 returns at
// once. Reads only; leaves the working window current.
void showInformation();

} // namespace velkor
