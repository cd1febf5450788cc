// A catalogue file's entries one at a time, straight from the file: nothing of the catalogue
// is built, so a search over a million files needs only the bytes of one record at a time.
#pragma once

#include "catalog/records.h"

namespace velkor {

// Told of each entry once its record and its own "D" and "T" records are read, in the order
// of the file (which is the order of the catalogue the file gives): each volume before its
// subdirectories, each subdirectory before its files, each file before its members. The
// records handed over are scratch records that the next entry of their level overwrites; a
// volume, subdirectory or file stays valid while the entries below it are told. Chains are
// as the catalogue file reader would make them: the description in lines of 40, the
// keywords in pieces of 10, the long name (longName) as its extension record gives it;
// firstSubdir, firstFile, firstMember and next are none.
class CatalogEntries {
  public:
    virtual ~CatalogEntries() = default;
    // False when nothing told needs descriptions and keywords: their texts are then passed
    // over unread, and every chain is none.
    virtual bool wantsChains() const { return true; }
    virtual void volume(const VolumeRec& v) = 0;
    virtual void subdir(const VolumeRec& v, const SubdirRec& s) = 0;
    virtual void file(const VolumeRec& v, const SubdirRec& s, const FileRec& f) = 0;
    virtual void member(const VolumeRec& v, const SubdirRec& s, const FileRec& archive,
                        const FileRec& m) = 0;
};

enum class CatalogScan {
    Read,       // every record to the end of the file
    Empty,      // the file holds nothing
    NotCatalog, // not a catalogue file: nothing told
    CutShort,   // the file ends in the middle of a record: everything before it was told
    ReadError,  // reading failed: everything read before was told
};

// Reads the catalogue file fd from its start and tells entries of every entry, as
// readCatalogFile would read them into the catalogue: the same test of whether the file is
// a catalogue, records out of order skipped, a volume without subdirectories given the
// root "\", an unknown byte passed over.
CatalogScan scanCatalogFile(int fd, CatalogEntries& entries);

} // namespace velkor
