// The table quicksort carried on over integer ranks with range summaries, for inputs on
// which the plain procedure degrades.
#pragma once

#include <utility>
#include <vector>

namespace velkor {

// Positions 0 to n-1 hold keys given as ranks (equal keys, equal ranks); order[k] names the
// entry at position k. Sorts every range in pending (inclusive position pairs, disjoint)
// and leaves rank and order exactly as the quicksort with the last entry as pivot leaves
// them. A step whose pivot is the least or greatest key of its range, and the test whether
// a range is already ascending, take logarithmic time instead of linear.
void finishQuicksortByRank(std::vector<int>& rank, std::vector<int>& order,
                           std::vector<std::pair<int, int>>& pending);

} // namespace velkor
