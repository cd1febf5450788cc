// The records of the catalogue file: writing the catalogue as records, and reading records
// back into it.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace velkor {

// At most this many keywords go into one "T" record: 25 whole keywords of 10 characters.
inline constexpr int KeywordsPerRecord = 25;

// What writeCatalogRecords and readCatalogRecords report as they go, for the caller to
// show: each volume's name when its record is begun, and each subdirectory's path. Either
// may be left empty.
struct CatalogFileProgress {
    std::function<void(std::string_view name)> volume;
    std::function<void(std::string_view path)> subdir;
};

// The entries of each kind and nothing else: what the summary of an update gives.
struct EntryTotals {
    long long volumes = 0;
    long long subdirs = 0;
    long long files = 0;
    long long members = 0;
};

// Writes every volume of the VolumeTable, with everything below it, to the file fd in the
// catalogue's order, through a buffer, reporting each volume and each subdirectory to
// progress before its record. Reads the catalogue only; the cursors are left alone. False
// when a write failed (the file is then incomplete). Counts the entries it wrote into
// written, when given.
bool writeCatalogRecords(int fd, const CatalogFileProgress& progress = {},
                         EntryTotals* written = nullptr);

// Reads records from the file fd until its end, appending the volumes read to the
// VolumeTable (the caller has emptied it, see removeEveryVolume), every state Unchanged.
// Reports each volume's name and each path read to progress. A record cut short by the end
// of the file is dropped; records out of order are skipped; a volume left without a
// subdirectory gets the root "\". Leaves currentVolume, currentSubdir, currentFile and
// currentMember on the last records read. False when reading failed before the end of the
// file; what was read until then stays.
bool readCatalogRecords(int fd, const CatalogFileProgress& progress = {});

enum class CatalogFileRead {
    Read,       // the catalogue was replaced by the whole file
    ReadInPart, // replaced, but reading failed before the end: what was read stays
    Unreadable, // reading failed before the file showed what it is: nothing replaced
    NotCatalog, // not a catalogue file: nothing replaced
    Truncated,  // replaced, but the file ends inside a record: what was read before it stays
    Empty,      // an empty file: replaced by a catalogue that holds nothing
};

// Reads the catalogue file fd in place of the catalogue, as readCatalogRecords reads it,
// but only once the file shows that it is one: its first byte is "V", and after the first
// volume record and its own "D" and "T" records comes an "S" record (or the end of the
// file: a catalogue cut short still gives what it holds, as Truncated; an empty file is
// an empty catalogue, as Empty). At that point, and only then, replace is called to empty the
// catalogue (removeEveryVolume); the first volume is held aside until then, so the old catalogue
// and the new one are never in memory together. Any other file gives NotCatalog with the catalogue
// and its cursors untouched and nothing left allocated.
CatalogFileRead readCatalogFile(int fd, const CatalogFileProgress& progress,
                                const std::function<void()>& replace);

// Deletes every volume with everything below it, and empties the scratch tables that
// listed their records, so that a catalogue file can be read in their place.
void removeEveryVolume();

} // namespace velkor
