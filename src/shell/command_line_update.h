// The command line's --update: one drive read into the catalogue file with nothing asked.
#pragma once

#include <string>

namespace velkor {

struct UpdateRequest {
    char drive = 0;          // 'A' to 'Z'
    std::string label;       // in place of the drive's own label; needed when it has none
    std::string catalogName; // empty: the option file's catalogue name
    std::string optionFile;  // empty: VELK.OPT
    bool replace = false;    // the volume of that label made afresh, as [R]eplace does
    bool repair = false;     // a catalogue file cut short is written over with what was read
};

// Reads the drive into the catalogue file as Update entries would with every subdirectory
// included (updating the volume of that label when the file holds one), saves the file in
// place of the old one, and writes one summary line to standard output; while standard
// error is a terminal, a progress line there too. The exit code: 0 done; 1 when the drive,
// the option file or the catalogue could not be read or the file could not be written
// (the old file kept), or when the catalogue file is damaged (it ends inside a record) and
// repair was not asked for, with the message on standard error, and when the label names a
// volume catalogued from another disk (their identities differ) unless replace is set; 2
// when the drive has no label and none was given.
int runUpdate(const UpdateRequest& request);

} // namespace velkor
