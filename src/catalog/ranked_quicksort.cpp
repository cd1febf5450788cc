// The quicksort of the working tables over ranks, with the extreme-pivot steps shortened.
#include "catalog/ranked_quicksort.h"

#include <algorithm>
#include <climits>
#include <cstddef>

namespace velkor {

namespace {

// Least and greatest rank of any position range, and the first position of a range whose
// rank exceeds a value; point updates as entries are exchanged.
class RankTree {
  public:
    explicit RankTree(const std::vector<int>& rank) {
        size_ = 1;
        while (size_ < rank.size())
            size_ *= 2;
        min_.assign(2 * size_, INT_MAX);
        max_.assign(2 * size_, INT_MIN);
        for (std::size_t k = 0; k < rank.size(); ++k)
            min_[size_ + k] = max_[size_ + k] = rank[k];
        for (std::size_t node = size_ - 1; node >= 1; --node)
            pull(node);
    }
    void set(int pos, int value) {
        std::size_t node = size_ + static_cast<std::size_t>(pos);
        min_[node] = max_[node] = value;
        for (node /= 2; node >= 1; node /= 2)
            pull(node);
    }
    // Least and greatest rank over lo..hi (inclusive, lo <= hi).
    std::pair<int, int> extremes(int lo, int hi) const {
        int least = INT_MAX, greatest = INT_MIN;
        std::size_t l = size_ + static_cast<std::size_t>(lo);
        std::size_t r = size_ + static_cast<std::size_t>(hi) + 1;
        for (; l < r; l /= 2, r /= 2) {
            if (l & 1) {
                least = std::min(least, min_[l]);
                greatest = std::max(greatest, max_[l++]);
            }
            if (r & 1) {
                --r;
                least = std::min(least, min_[r]);
                greatest = std::max(greatest, max_[r]);
            }
        }
        return {least, greatest};
    }
    // The first position at or after lo whose rank exceeds value; the caller knows there is one
    // within the range it asks about.
    int firstAbove(int lo, int value) const { return firstAbove(1, 0, size_, lo, value); }

  private:
    void pull(std::size_t node) {
        min_[node] = std::min(min_[2 * node], min_[2 * node + 1]);
        max_[node] = std::max(max_[2 * node], max_[2 * node + 1]);
    }
    // Depth is log2 of the table size, never more.
    int firstAbove(std::size_t node, std::size_t from, std::size_t to, int lo, int value) const {
        if (to <= static_cast<std::size_t>(lo) || max_[node] <= value)
            return -1;
        if (to - from == 1)
            return static_cast<int>(from);
        std::size_t mid = (from + to) / 2;
        int found = firstAbove(2 * node, from, mid, lo, value);
        return found >= 0 ? found : firstAbove(2 * node + 1, mid, to, lo, value);
    }

    std::size_t size_ = 1;
    std::vector<int> min_, max_;
};

// Counts the descents (a position whose rank exceeds the next one's) of any range.
class DescentCount {
  public:
    explicit DescentCount(const std::vector<int>& rank) : rank_(rank), tree_(rank.size() + 1, 0) {
        for (int k = 0; k + 1 < static_cast<int>(rank.size()); ++k)
            if (rank[k] > rank[k + 1])
                add(k, 1);
    }
    // True when lo..hi has no descent.
    bool ascending(int lo, int hi) const { return prefix(hi) - prefix(lo) == 0; }
    // Exchanging two positions changes the descents at these places only; sign -1 before the
    // exchange forgets them, sign 1 after it counts them again.
    void touchAround(int a, int b, int sign) {
        int places[4] = {a - 1, a, b - 1, b};
        std::sort(places, places + 4);
        for (int n = 0; n < 4; ++n)
            if ((n == 0 || places[n] != places[n - 1]) && descentAt(places[n]))
                add(places[n], sign);
    }

  private:
    bool descentAt(int k) const {
        return k >= 0 && k + 1 < static_cast<int>(rank_.size()) && rank_[k] > rank_[k + 1];
    }
    void add(int k, int delta) {
        for (std::size_t i = static_cast<std::size_t>(k) + 1; i < tree_.size(); i += i & (~i + 1))
            tree_[i] += delta;
    }
    // Descents at positions 0..k-1.
    int prefix(int k) const {
        int sum = 0;
        for (std::size_t i = static_cast<std::size_t>(k); i > 0; i -= i & (~i + 1))
            sum += tree_[i];
        return sum;
    }

    const std::vector<int>& rank_;
    std::vector<int> tree_;
};

struct RankedSort {
    std::vector<int>& rank;
    std::vector<int>& order;
    RankTree tree;
    DescentCount descents;

    RankedSort(std::vector<int>& r, std::vector<int>& o)
        : rank(r), order(o), tree(r), descents(r) {}

    void exchange(int a, int b) {
        if (a == b)
            return;
        descents.touchAround(a, b, -1);
        std::swap(rank[a], rank[b]);
        std::swap(order[a], order[b]);
        descents.touchAround(a, b, 1);
        tree.set(a, rank[a]);
        tree.set(b, rank[b]);
    }

    int partition(int lo, int hi) {
        const int pivot = rank[hi];
        int i = lo, j = hi;
        do {
            while (i < j && rank[i] <= pivot)
                ++i;
            while (j > i && rank[j] >= pivot)
                --j;
            if (i < j)
                exchange(i, j);
        } while (i < j);
        exchange(i, hi);
        return i;
    }

    void run(std::vector<std::pair<int, int>>& pending) {
        while (!pending.empty()) {
            auto [lo, hi] = pending.back();
            pending.pop_back();
            while (lo < hi) {
                if (descents.ascending(lo, hi))
                    break;
                const int pivot = rank[hi];
                auto [least, greatest] = tree.extremes(lo, hi - 1);
                if (pivot >= greatest) {
                    // Every entry passes the pivot: it stays last and nothing else moves.
                    --hi;
                    continue;
                }
                if (pivot <= least) {
                    // Entries equal to the pivot lead; the first greater one trades places
                    // with the pivot, and what comes after it is the one part left to sort.
                    int i = tree.firstAbove(lo, pivot);
                    exchange(i, hi);
                    lo = i + 1;
                    continue;
                }
                int i = partition(lo, hi);
                if (i - lo < hi - i) {
                    pending.emplace_back(i + 1, hi);
                    hi = i - 1;
                } else {
                    pending.emplace_back(lo, i - 1);
                    lo = i + 1;
                }
            }
        }
    }
};

} // namespace

void finishQuicksortByRank(std::vector<int>& rank, std::vector<int>& order,
                           std::vector<std::pair<int, int>>& pending) {
    if (rank.empty())
        return;
    RankedSort sort(rank, order);
    sort.run(pending);
}

} // namespace velkor
