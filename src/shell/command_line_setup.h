// What every command-line option that works on a catalogue does first and last: the option
// file, the catalogue file, and the messages on standard error.
#pragma once

#include <string>
#include <string_view>

#include "catalog/catalog_file_records.h"
#include "platform/files/writer_lock.h"

namespace velkor {

// Writes "velkor: " + message and a line end to standard error; 1, the exit code of a failure.
int commandLineFailure(std::string_view message);

// Sets the program up for a run without the screen: no sound, the fatal path reports on
// standard error and exits with 1; the default options, then the option file optionFile (or
// VELK.OPT) when it exists; the empty catalogue. False, with the message written, when the
// option file exists but cannot be read.
bool startCommandLine(const std::string& optionFile);

// The catalogue file a run works on: the name given, or the option file's catalogue name.
std::string catalogNameFor(const std::string& given);

// Opens the catalogue file name for reading: its descriptor, or -1 with the message written
// (missing tells whether it does not exist).
int openCatalogForReading(const std::string& name, bool& missing);

enum class CatalogLoad {
    Failed,    // not read: the message is written, the catalogue is empty
    Whole,     // the whole file is in the catalogue (or none, as missingIsEmpty allowed)
    Truncated, // the file ends inside a record: the message is written, what came before
               // it is in the catalogue
};

// Reads the catalogue file name into the empty catalogue, with the test the full screen
// applies first: a file that is no catalogue file (an empty one included, which no save
// writes) fails with name + " is not a catalog file". When it does not exist the catalogue
// stays empty and missingIsEmpty decides: true goes on, false fails. Fails, with the message
// written, when the file cannot be opened or a read fails.
CatalogLoad loadCatalogFile(const std::string& name, bool missingIsEmpty);

// Takes the writers' lock of the catalogue file name for a run that reads and then writes
// it, waiting a short time for another writer. False, with name + " is being written by
// another program" written, when another program held it throughout.
bool lockCatalogFile(const std::string& name, WriterLock& lock);

// Replaces the catalogue file name with every volume, through a temporary file beside it
// that takes its place only when complete. False, with the message written and the old file
// kept, when any of that failed.
bool saveCatalogFile(const std::string& name, EntryTotals* written = nullptr);

} // namespace velkor
