// Names for the tests of folders known by their long names: the short name a name gets alone,
// and two names whose short names collide.
#pragma once

#include <string>
#include <utility>

namespace velkor {

// The short name of longName alone in its directory, without its padding.
std::string shortNameOf(const std::string& longName);

// The first two names stem + a number (from 1000 on) whose short names collide, the one with
// the smaller number first: alone each gets "~1"; together the second gets "~2".
std::pair<std::string, std::string> collidingNames(const std::string& stem);

} // namespace velkor
