// What the indexing tool does with the bytes of a description file: checking its records,
// sorting them and computing the index.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "descriptions/index_bucket.h"

namespace velkor {

// The first record that the lookup could not use, by its line number (1 for the first).
struct RecordProblem {
    int line = 0; // 0 when every record is usable
    std::string message;
};

// Checks that every record holds its 23 bytes of name, six characters and date, ends with
// CR LF, and that the records are in ascending byte order of their 11 name bytes (equal
// names may follow each other; the order only when inOrder). A file over 4 GiB cannot be
// indexed at all (line 1).
RecordProblem checkDescriptionRecords(std::string_view bytes, bool inOrder = true);

// The records (each up to and including its LF) ordered by their 11 name bytes, in byte
// order; records with equal names keep their order. The bytes after the last LF, if any,
// form the last record.
std::string sortedDescriptionRecords(std::string_view bytes);

// The 676 index positions of checked records: position k is the offset of the first record
// of bucket k; an empty bucket has the position of the next bucket, and the buckets after
// the last record the start of the last record, so that 2 bytes can be read at every
// position. All 0 for an empty file.
std::array<std::uint32_t, IndexBuckets> indexPositions(std::string_view bytes);

// The 2704 bytes of the index file: the positions as 32-bit little-endian numbers.
std::string indexFileBytes(const std::array<std::uint32_t, IndexBuckets>& positions);

} // namespace velkor
