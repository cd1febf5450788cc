// The look before a save replaces a catalogue file: what this run read or wrote last, and the
// question asked before a file that is something else is replaced.
#pragma once

#include <string>

#include "platform/files/file_identity.h"
#include "platform/files/writer_lock.h"

namespace velkor {

// Remembers the catalogue file hostPath as this run has just read or written it: as it is
// now, or as written when written is given (a file written under another name and renamed to
// hostPath, looked at before the rename so that no later writer is taken for this run).
void rememberCatalogFile(const std::string& hostPath, const FileIdentity* written = nullptr);
// Remembers the file hostPath that this run read from fd, as it was when it was read.
void rememberCatalogFileRead(const std::string& hostPath, int fd);
// Forgets the catalogue file remembered.
void forgetCatalogFile();

enum class ReplaceAnswer {
    Replace,     // nothing is lost, or the user said so: the writers' lock is held
    AnotherName, // the user said no: back to the file name
    Busy,        // another program held the writers' lock throughout
};

// Before a save replaces the file hostPath (named name on the screen): takes the writers'
// lock and, when the file exists and is not the one this run read or wrote last (or was
// changed since), asks first, naming what would be lost:
// name + " holds N volumes that are not in memory. Replace it?" (with R: "Read it and add this
// volume": the file is read and the volumes in memory added to it, see
// addCatalogFileVolumes), name + " was changed by another program since it was read.
// Replace it?", or name + " is not a catalog file. Replace it?". The lock is let go while the
// user answers, and the file looked at again once it is held.
ReplaceAnswer lookBeforeReplacing(const std::string& name, const std::string& hostPath,
                                  WriterLock& lock);

} // namespace velkor
