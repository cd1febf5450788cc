// Creating and freeing the records of the catalogue, with their effects on the cursors.
#pragma once

#include <string>
#include <string_view>

#include "catalog/records.h"

namespace velkor {

// Appends a new volume at the end of the VolumeTable and makes it currentVolume: name = the
// label padded to 11, used and free bytes 0, no description or keywords, lastUpdated = now.
// Gives it the first subdirectory "New-volume-marker", which becomes currentSubdir with state
// Added (its creator replaces the path at once).
void createVolume(std::string_view label);

// Makes a new subdirectory (no tail, files, next, description or keywords; state Added) with
// the path and makes it currentSubdir. When the path is not empty the record is stored in
// link (a volume's firstSubdir or the next of a chain's last subdirectory); with an empty path
// link is left alone and the record is a scratch record that no chain holds.
void createSubdir(SubdirRec*& link, std::string_view path);

// Sets the path of currentSubdir (cut to 67 characters): the first 23 characters in
// pathHead, characters 24 to 67 in a new PathTail when there are any. The old tail is freed.
void setSubdirPath(std::string_view path);

// pathHead followed by the tail's text when there is one.
std::string fullPath(const SubdirRec& subdir);

// None of the freeing operations unlinks the record from its parent's chain: the caller does
// that first. Afterwards every cursor that named a freed record is none.

// Frees the keyword chain starting at currentKeyword and the description chain starting at
// currentDescLine; both cursors end none.
void freeChains();
// Frees currentMember with its description and keywords.
void freeMember();
// Frees every member of the file (each with its chains), the file's description and
// keywords, then the file. Null is ignored.
void freeFile(FileRec* file);
// Frees every file of currentSubdir (as freeFile), its description, keywords and PathTail,
// then the subdirectory.
void freeSubdir();
// Frees the volume at VolumeTable index (1 to count) with all its subdirectories, description
// and keywords; the later table entries move down one place, keeping their order.
void deleteVolume(int index);

// Frees a whole description chain, or a whole keyword chain. Null is ignored.
void freeDescription(DescLine* first);
void freeKeywords(KeywordRec* first);

} // namespace velkor
