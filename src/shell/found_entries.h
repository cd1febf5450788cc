// The entries the command line writes, in the formats other programs read: tab-separated
// lines, JSON Lines and CSV.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalog/records.h"

namespace velkor {

enum class EntryFormat { Tsv, Jsonl, Csv };

// Writes entries to standard output through a buffer, in one format. Names, paths, labels
// and descriptions are code page 437 inside the program; jsonl and csv give them as UTF-8,
// tsv in the locale's encoding (UTF-8 in a UTF-8 locale, else as they are).
// Unless raw, every control character of a text becomes "?" (in jsonl they are escaped as
// JSON escapes them instead, raw or not).
class FoundEntries {
  public:
    FoundEntries(EntryFormat format, bool raw);
    void volume(const VolumeRec& v);
    void subdir(const VolumeRec& v, const SubdirRec& s);
    void file(const VolumeRec& v, const SubdirRec& s, const FileRec& f);
    void member(const VolumeRec& v, const SubdirRec& s, const FileRec& archive, const FileRec& m);
    // Hands the rest to standard output; false when a write to it failed.
    bool flush();
    long long count() const { return count_; }
    // True when the format writes descriptions and keywords.
    bool writesChains() const { return format_ != EntryFormat::Tsv; }

  private:
    struct Entry;
    void describe(Entry& e, const DescLine* description, const KeywordRec* keywords);
    const std::string& pathOf(const SubdirRec& s);
    void write(const Entry& e);
    void writeTsv(const Entry& e);
    void writeJson(const Entry& e);
    void writeCsv(const Entry& e);

    EntryFormat format_;
    bool raw_;
    std::string buffer_;
    std::string path_;    // the path of the subdirectory last written
    std::string scratch_; // a text on its way into the buffer
    long long count_ = 0;
    bool failed_ = false;
};

} // namespace velkor
