// Reading the members of archive files into the catalogue.
#pragma once

namespace velkor {

struct FileRec;

// Given the record of a file just listed from the directory being read (name and size set,
// memberKind 0, no members, no description): when its name shows an archive kind whose
// listing is on, fills its member chain in name order (and, with readArchiveDescriptions,
// perhaps its description). Reports read errors itself.
void readArchiveMembers(FileRec& file);

} // namespace velkor
