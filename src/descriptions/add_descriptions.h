// Add descriptions from the description file.
#pragma once

namespace velkor {

void addDescriptions();

} // namespace velkor
