// The home of the pattern shared by the criteria.
#include "find/find_state.h"

namespace velkor {

ShortString<255> findPattern;
int patternLength = 0;
bool exactMatch = false;

bool holdsNoWildcard(std::string_view text) {
    return text.find_first_of("*?") == std::string_view::npos;
}

} // namespace velkor
