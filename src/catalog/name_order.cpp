// The name ordering and the quicksort of the working tables.
#include "catalog/name_order.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "catalog/ranked_quicksort.h"

namespace velkor {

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

// compareNames of two names of 12 bytes, as every file name is held padded, read as two
// numbers each: a walk sorts each directory it reads.
int compareTwelve(const char* a, const char* b) {
    std::uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    if (x != y)
        return __builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1;
    std::uint32_t u, v;
    std::memcpy(&u, a + 8, 4);
    std::memcpy(&v, b + 8, 4);
    if (u != v)
        return __builtin_bswap32(u) < __builtin_bswap32(v) ? -1 : 1;
    return 0;
}

// Counts the comparisons of one sort so that an input on which the quicksort degrades can be
// recognised.
struct Comparer {
    long long count = 0;
    template <typename Rec> int operator()(const Rec* a, const Rec* b) {
        ++count;
        const std::string_view x = sortKey(a), y = sortKey(b);
        if (x.size() == 12 && y.size() == 12)
            return compareTwelve(x.data(), y.data());
        auto order = compareNames(x, y);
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

// Carries a degrading sort of first..last on over ranks: when all keys differ, every correct
// sort gives the one order the quicksort gives, so a plain sort finishes it; otherwise the
// quicksort goes on with its extreme-pivot steps shortened. pending holds the ranges still
// to sort, as table indices.
template <typename Rec>
void finishByRank(RecordTable<Rec>& t, int first, int last,
                  std::vector<std::pair<int, int>>& pending) {
    const int n = last - first + 1;
    std::vector<int> byKey(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        byKey[static_cast<std::size_t>(k)] = k;
    auto keyAt = [&](int k) { return sortKey(t[first + k]); };
    std::sort(byKey.begin(), byKey.end(),
              [&](int a, int b) { return compareNames(keyAt(a), keyAt(b)) < 0; });
    std::vector<int> rank(static_cast<std::size_t>(n));
    int distinct = 0;
    for (std::size_t k = 0; k < byKey.size(); ++k) {
        if (k > 0 && compareNames(keyAt(byKey[k - 1]), keyAt(byKey[k])) != 0)
            ++distinct;
        rank[static_cast<std::size_t>(byKey[k])] = distinct;
    }
    std::vector<int> order;
    if (distinct == n - 1) {
        order = std::move(byKey);
    } else {
        order.resize(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k)
            order[static_cast<std::size_t>(k)] = k;
        for (auto& range : pending)
            range = {range.first - first, range.second - first};
        finishQuicksortByRank(rank, order, pending);
    }
    std::vector<Rec*> before(t.begin() + (first - 1), t.begin() + last);
    for (int k = 0; k < n; ++k)
        t[first + k] = before[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])];
}

long long comparisonBudget(int n) {
    long long log2n = 1;
    while ((1LL << log2n) < n)
        ++log2n;
    return 2LL * n * (log2n + 1) + 64;
}

// The quicksort with an explicit stack: the larger part is pushed and the smaller one sorted
// next, so the stack holds at most log2(n) ranges. A range already in ascending order is left
// as it is, which is what the partitioning would do to it, one entry at a time. Past a
// budget of comparisons the input is degrading it and the rest is finished by rank.
// Keys in strictly descending order are all distinct, so their one ascending order is the
// range reversed.
template <typename Rec> bool reverseIfDescending(RecordTable<Rec>& t, int first, int last) {
    for (int k = first; k < last; ++k)
        if (compareNames(sortKey(t[k]), sortKey(t[k + 1])) <= 0)
            return false;
    std::reverse(t.begin() + (first - 1), t.begin() + last);
    return true;
}

template <typename Rec> void quicksort(RecordTable<Rec>& t, int first, int last) {
    // A range reaching past the table sorts only the entries that exist.
    first = std::max(first, 1);
    last = std::min(last, t.count());
    if (first >= last || reverseIfDescending(t, first, last))
        return;
    Comparer cmp;
    const long long budget = comparisonBudget(last - first + 1);
    // Reused: a walk sorts each directory it reads, and the ranges are only ever a few.
    static std::vector<std::pair<int, int>> pending;
    pending.clear();
    pending.emplace_back(first, last);
    while (!pending.empty()) {
        auto [lo, hi] = pending.back();
        pending.pop_back();
        while (lo < hi) {
            if (cmp.count > budget) {
                pending.emplace_back(lo, hi);
                finishByRank(t, first, last, pending);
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

// A name copied out beside its place, so that the sort reads one small array, not the records.
struct PlacedName {
    char bytes[12];
    std::uint8_t length;
    std::uint32_t place;
};

bool placedBefore(const PlacedName& a, const PlacedName& b) {
    const std::size_t n = std::min(a.length, b.length);
    if (int c = std::memcmp(a.bytes, b.bytes, n); c != 0)
        return c < 0;
    if (a.length != b.length)
        return a.length < b.length;
    return a.place < b.place;
}

} // namespace

void sortWholeTable(FileTable& table) {
    std::vector<PlacedName> names(static_cast<std::size_t>(table.count()));
    for (std::size_t k = 0; k < names.size(); ++k) {
        std::string_view name = table[static_cast<int>(k) + 1]->name.view();
        PlacedName& p = names[k];
        p.length = static_cast<std::uint8_t>(name.size());
        std::memcpy(p.bytes, name.data(), name.size());
        p.place = static_cast<std::uint32_t>(k);
    }
    // The place breaks ties, so an introsort gives the stable order in n log n.
    std::sort(names.begin(), names.end(), placedBefore);
    std::vector<FileRec*> before(table.begin(), table.end());
    for (std::size_t k = 0; k < names.size(); ++k)
        table[static_cast<int>(k) + 1] = before[names[k].place];
}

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

} // namespace velkor
