// The working tables: arrays of references to records, numbered from 1, with a count.
#pragma once

#include <cstddef>
#include <vector>

#include "catalog/records.h"

namespace velkor {

// A table of references that grows as needed; it owns none of the records it lists.
// Entries are numbered 1 to count().
template <typename Rec> class RecordTable {
  public:
    int count() const { return static_cast<int>(refs_.size()); }
    bool empty() const { return refs_.empty(); }
    // Entry index, 1 to count().
    Rec*& operator[](int index) { return refs_[static_cast<std::size_t>(index - 1)]; }
    Rec* operator[](int index) const { return refs_[static_cast<std::size_t>(index - 1)]; }
    // The entry at count(); the table must not be empty.
    Rec* last() const { return refs_.back(); }
    // Appends an entry (count plus one).
    void append(Rec* rec) { refs_.push_back(rec); }
    // Count 0.
    void clear() { refs_.clear(); }
    // Lowers the count to n, dropping the later entries.
    void truncate(int n) {
        if (n >= 0 && n < count())
            refs_.resize(static_cast<std::size_t>(n));
    }
    // Removes entry index; every later entry moves down one place.
    void removeAt(int index) { refs_.erase(refs_.begin() + (index - 1)); }
    // Count 0 and the table's memory given back.
    void release() {
        refs_.clear();
        refs_.shrink_to_fit();
    }
    // Entries 1 to count() in order, for range-for.
    auto begin() { return refs_.begin(); }
    auto end() { return refs_.end(); }
    auto begin() const { return refs_.begin(); }
    auto end() const { return refs_.end(); }

  private:
    std::vector<Rec*> refs_;
};

using VolumeTable = RecordTable<VolumeRec>;
using SubdirTable = RecordTable<SubdirRec>;
using FileTable = RecordTable<FileRec>;

} // namespace velkor
