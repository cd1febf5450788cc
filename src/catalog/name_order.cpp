// The name ordering and the quicksort of the working tables.
#include "catalog/name_order.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

std::string_view sortKey(const VolumeRec* rec) {
    return rec->name.view();
}
std::string_view sortKey(const SubdirRec* rec) {
    return rec->pathHead.view();
}
std::string_view sortKey(const FileRec* rec) {
    return rec->name.view();
}

// Counts the comparisons of one sort so that an input on which the quicksort degrades can be
// recognised.
struct Comparer {
    long long count = 0;
    template <typename Rec> int operator()(const Rec* a, const Rec* b) {
        ++count;
        auto order = compareNames(sortKey(a), sortKey(b));
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
};

template <typename Rec> bool ascending(RecordTable<Rec>& t, int first, int last, Comparer& cmp) {
    for (int k = first; k < last; ++k)
        if (cmp(t[k], t[k + 1]) > 0)
            return false;
    return true;
}

// One partition step with the last entry as pivot; returns where the pivot ends.
template <typename Rec> int partition(RecordTable<Rec>& t, int first, int last, Comparer& cmp) {
    const Rec* pivot = t[last];
    int i = first;
    int j = last;
    do {
        while (i < j && cmp(t[i], pivot) <= 0)
            ++i;
        while (j > i && cmp(t[j], pivot) >= 0)
            --j;
        if (i < j)
            std::swap(t[i], t[j]);
    } while (i < j);
    std::swap(t[i], t[last]);
    return i;
}

// When all keys of the range differ, every correct sort gives the one order the quicksort
// gives, so a degrading input can be finished in n log n. Returns false (table unchanged)
// when two keys are equal.
template <typename Rec> bool sortIfKeysDistinct(RecordTable<Rec>& t, int first, int last) {
    std::vector<Rec*> copy;
    copy.reserve(static_cast<std::size_t>(last - first + 1));
    for (int k = first; k <= last; ++k)
        copy.push_back(t[k]);
    auto less = [](const Rec* a, const Rec* b) { return compareNames(sortKey(a), sortKey(b)) < 0; };
    std::sort(copy.begin(), copy.end(), less);
    for (std::size_t k = 1; k < copy.size(); ++k)
        if (!less(copy[k - 1], copy[k]))
            return false;
    for (int k = first; k <= last; ++k)
        t[k] = copy[static_cast<std::size_t>(k - first)];
    return true;
}

long long comparisonBudget(int n) {
    long long log2n = 1;
    while ((1LL << log2n) < n)
        ++log2n;
    return 4LL * n * (log2n + 1) + 64;
}

// The quicksort with an explicit stack: the larger part is pushed and the smaller one sorted
// next, so the stack holds at most log2(n) ranges. A range already in ascending order is left
// as it is, which is what the partitioning would do to it, one entry at a time.
template <typename Rec> void quicksort(RecordTable<Rec>& t, int first, int last) {
    if (first >= last)
        return;
    Comparer cmp;
    const long long budget = comparisonBudget(last - first + 1);
    bool distinctTried = false;
    std::vector<std::pair<int, int>> pending;
    pending.emplace_back(first, last);
    while (!pending.empty()) {
        auto [lo, hi] = pending.back();
        pending.pop_back();
        while (lo < hi) {
            if (!distinctTried && cmp.count > budget) {
                distinctTried = true;
                if (sortIfKeysDistinct(t, first, last))
                    return;
            }
            if (ascending(t, lo, hi, cmp))
                break;
            int i = partition(t, lo, hi, cmp);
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

} // namespace

std::strong_ordering compareNames(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    if (n != 0) {
        // memcmp compares as unsigned char, the codes' own order.
        int c = std::memcmp(a.data(), b.data(), n);
        if (c != 0)
            return c < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    return a.size() <=> b.size();
}

void sortTable(VolumeTable& table, int first, int last) {
    quicksort(table, first, last);
}
void sortTable(SubdirTable& table, int first, int last) {
    quicksort(table, first, last);
}
void sortTable(FileTable& table, int first, int last) {
    quicksort(table, first, last);
}
