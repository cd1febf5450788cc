// Find's result lists. Written by Find while it searches; read by the browser and the
// listing while catalog.showingFindResults is set. The file results need no list of their
// own: they are the FileTable, each record carrying its volumeIndex and subdirIndex.
#pragma once

#include <cstddef>
#include <vector>

namespace velkor {

// A list numbered from 1 with a count, growing as needed.
template <typename T> class ResultList {
  public:
    int count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    // Entry index, 1 to count().
    T& operator[](int index) { return items_[static_cast<std::size_t>(index - 1)]; }
    const T& operator[](int index) const { return items_[static_cast<std::size_t>(index - 1)]; }
    void append(const T& item) { items_.push_back(item); }
    // Count 0.
    void clear() { items_.clear(); }
    // Count 0 and the memory given back.
    void release() {
        items_.clear();
        items_.shrink_to_fit();
    }

  private:
    std::vector<T> items_;
};

// One subdirectory result: its position in the SubdirTable (first) and the position of
// its volume in the VolumeTable (second).
struct SubdirResult {
    int first = 0;
    int second = 0;
};

// Positions in the VolumeTable of the volumes that matched; no volume twice.
using VolumeResults = ResultList<int>;
// The subdirectories that matched, in the order found.
using SubdirResults = ResultList<SubdirResult>;

extern VolumeResults volumeResults;
extern SubdirResults subdirResults;

// How many entries a search may put into the SubdirTable and into the FileTable (and so into
// the subdirectory results) before it stops with "Too many matches". Tests lower it. The
// positions a FileRec keeps hold up to 16,777,215, room for twice the default (the archive
// entries "Multiple copies" inserts).
inline constexpr int DefaultFindCapacity = 4'000'000;
extern int findCapacity;

// Both lists empty, their memory given back; findCapacity back to its default.
void resetFindResults();

} // namespace velkor
