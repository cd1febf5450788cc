// Delete entries.
#pragma once

namespace velkor {

void deleteMenu();

} // namespace velkor
