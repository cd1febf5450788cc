// The two information pages.
#pragma once

namespace velkor {

void showInformation();

} // namespace velkor
