// The state of one run of Add descriptions: the open description file, its index, the
// place the last lookup stopped and the close-match candidates.
#pragma once

#include <array>
#include <cstdint>

#include "base/short_string.h"
#include "catalog/records.h"
#include "descriptions/description_reader.h"
#include "descriptions/index_bucket.h"

namespace velkor {

// Width of a record's name fields (base 8, extension 3) and of the fields after them
// (six characters, then the date as YYMMDD).
inline constexpr std::size_t RecordNameWidth = 11;
inline constexpr std::size_t RecordInfoWidth = 12;
inline constexpr std::size_t IndexFileSize = 4 * IndexBuckets;
inline constexpr int MaxCandidates = 22;

// A record with the base name of the file looked up, offered when no record has its name.
struct Candidate {
    std::int64_t position = 0; // just after the record's first 11 bytes
    ShortString<3> extension;
    ShortString<12> info; // the six characters and the date YYMMDD
    DescLine* description = nullptr;
};

struct DescriptionRun {
    DescriptionReader file;
    // Entry k is where bucket k starts; entry 0 is the start of the file.
    std::array<std::int64_t, IndexBuckets + 1> index{};
    // Base and extension of the previous lookup; FFh first, so no real name equals it.
    ShortString<11> lastName = "\xFF          ";
    // Start of the record at which the previous lookup stopped (the file size at its end).
    std::int64_t stopRecord = 0;
    bool selectCloseMatches = false;
    // Entries 1 to MaxCandidates; entry 0 is not used.
    std::array<Candidate, MaxCandidates + 1> candidates{};
};

} // namespace velkor
