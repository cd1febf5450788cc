// The Find Files menu.
#pragma once

namespace velkor {

void findFiles();

} // namespace velkor
