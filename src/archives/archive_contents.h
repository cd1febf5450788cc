// Reading the members of archive files into the catalogue.
#pragma once

#include <string_view>

#include "archives/other_archive.h"

namespace velkor {

class ByteSource;
struct FileRec;

// How a reading of an archive's members ended.
enum class ArchiveStatus {
    NotListed, // the name shows no archive kind whose listing is on: nothing was read
    Read,      // the archive's directory was read to its end
    Damaged,   // the reading stopped at bytes that cannot be right, or at the member limit;
               // the members read before it stay
    Stopped,   // the user stopped a long reading; the members read before it stay
};

// True when name (the catalogue name) shows one of the six archive kinds whose listing is
// on, or hostName (the long name the drive listing gave; empty: the catalogue name) one of
// today's archives with listOtherArchiveContents on, so readArchiveMembers reads it.
bool isListedArchive(std::string_view name, std::string_view hostName = {});

// Given the record of a file just listed from the directory being read (name and size set,
// memberKind 0, no members, no description) and the bytes of that file: when its name shows
// an archive kind whose listing is on (isListedArchive), fills its member chain in name order
// (and, with readArchiveDescriptions, perhaps its description). A long reading asks
// stopAsked (which may be empty) now and then. Shows nothing: the caller reports a damaged
// archive.
ArchiveStatus readArchiveMembers(FileRec& file, ByteSource& source, std::string_view hostName = {},
                                 const StopCheck& stopAsked = {});

} // namespace velkor
