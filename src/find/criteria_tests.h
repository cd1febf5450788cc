// The tests of the criteria, one entry at a time: what decides whether a volume, a
// subdirectory, a file or a member is found. The Find menu and the command line both use
// them, so that they find the same entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/long_name_store.h"
#include "catalog/records.h"
#include "find/entry_texts.h"
#include "find/long_name_match.h"
#include "find/wildcard_match.h"

namespace velkor {

// Each test has bool volume(const VolumeRec&), bool subdir(const SubdirRec&) and
// bool file(const FileRec&), the last also asked for members.

// Two stored names alike; inline and without a call into the library, as it runs once for
// every file and member of the catalogue.
inline bool sameName(const ShortString<12>& a, const ShortString<12>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// A name pattern as the Find field leaves it (upper-cased, trailing blanks removed). Without
// wildcards a name must equal the stored, blank-padded name and a path the whole pattern;
// with them the trailing blanks are left out and a file name without "." gets one. A file
// or member with a long name is also found by that name, letters of either case alike and
// "*" and "?" on characters: by longPattern (the command line's, made from its argument), or
// by the field itself when none is given.
class NameTests {
  public:
    explicit NameTests(std::string_view field,
                       std::optional<LongNamePattern> longPattern = std::nullopt);
    NameTests(const NameTests&) = delete;
    NameTests& operator=(const NameTests&) = delete;
    bool volume(const VolumeRec& v) const;
    bool subdir(const SubdirRec& s);
    bool file(const FileRec& f) {
        if (exact_ ? sameName(f.name, fileName_) : pattern_.matches(fileNameText(f, text_)))
            return true;
        std::string_view name = longName(f);
        return !name.empty() && longPattern_.matches(name);
    }

  private:
    std::string field_;
    bool exact_;
    ShortString<11> volumeName_;
    ShortString<12> fileName_;
    PreparedPattern pattern_;
    LongNamePattern longPattern_;
    EntryText text_;
};

// A keyword pattern of the 10-character field (upper-cased, blank-padded, not trimmed).
// Keywords are matched as stored, blank-padded to 10: without wildcards the padded pattern
// must equal one; with them the pattern's trailing blanks go and it must end in "*" to match
// a shorter keyword.
class KeywordTests {
  public:
    explicit KeywordTests(std::string_view field);
    bool volume(const VolumeRec& v) const { return anyMatches(v.keywords); }
    bool subdir(const SubdirRec& s) const { return anyMatches(s.keywords); }
    bool file(const FileRec& f) const { return anyMatches(f.keywords); }

  private:
    bool anyMatches(const KeywordRec* keyword) const;
    std::string pattern_;
    bool exact_;
};

struct WithoutKeywords {
    bool volume(const VolumeRec& v) const { return !v.keywords; }
    bool subdir(const SubdirRec& s) const { return !s.keywords; }
    bool file(const FileRec& f) const { return !f.keywords; }
};

// A description pattern (upper-cased, trailing blanks removed) against the joined,
// upper-cased description. Always the wildcard matcher: a pattern without wildcards must
// equal the whole description.
class DescriptionTests {
  public:
    explicit DescriptionTests(std::string_view field);
    DescriptionTests(const DescriptionTests&) = delete;
    DescriptionTests& operator=(const DescriptionTests&) = delete;
    bool matches(const DescLine* description) {
        if (!description)
            return matchesNone_;
        return pattern_.matches(descriptionText(description, text_, caseMatters_));
    }
    bool volume(const VolumeRec& v) { return matches(v.description); }
    bool subdir(const SubdirRec& s) { return matches(s.description); }
    bool file(const FileRec& f) { return matches(f.description); }

  private:
    std::string field_;
    PreparedPattern pattern_;
    bool matchesNone_; // every entry without a description gives the same answer
    bool caseMatters_; // the pattern holds a letter (or a byte past ASCII)
    EntryText text_;
};

struct WithoutDescriptions {
    bool volume(const VolumeRec& v) const { return !v.description; }
    bool subdir(const SubdirRec& s) const { return !s.description; }
    bool file(const FileRec& f) const { return !f.description; }
};

// Both bounds included, compared on the full sizes and spaces, past 2 GB too.
// Subdirectories have no size; a volume matches by its used or its free bytes.
struct SizeTests {
    std::int64_t smallest;
    std::int64_t largest;
    bool within(std::int64_t n) const { return n >= smallest && n <= largest; }
    bool volume(const VolumeRec& v) const { return within(usedSpace(v)) || within(freeSpace(v)); }
    bool subdir(const SubdirRec&) const { return false; }
    bool file(const FileRec& f) const { return within(fileSize(f)); }
};

// Both bounds included. The packed values are compared as unsigned numbers: date in the high
// half and time in the low half, that order is the order of time for every year the packing
// holds, where a signed comparison would put the years from 2044 on before 1980.
struct DateTests {
    PackedDateTime earliest;
    PackedDateTime latest;
    bool within(PackedDateTime d) const {
        return d.value >= earliest.value && d.value <= latest.value;
    }
    bool volume(const VolumeRec& v) const { return within(v.lastUpdated); }
    bool subdir(const SubdirRec&) const { return false; }
    bool file(const FileRec& f) const { return within(f.dateTime); }
};

} // namespace velkor
