// The Options menu.
#pragma once

namespace velkor {

void runOptions();

} // namespace velkor
