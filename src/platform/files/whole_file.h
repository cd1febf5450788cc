// Reading and writing host files: plain files opened for reading, reads and writes that
// survive interrupted and short transfers, and whole files read or replaced at once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velkor {

// The one way a host file is opened for reading: without waiting (a FIFO put in a file's
// place never blocks the open), then checked on the open descriptor, so that nothing swapped
// in between a listing and the open is read. -1 when it cannot be opened or is no plain
// file (a device such as /dev/zero, which never ends, is refused too), with errno saying
// why: EISDIR for a folder, EINVAL for anything else that is not a plain file. The
// descriptor reads blocking, as plain files do, and is closed on exec.
int openFileForReading(const std::string& hostPath);

enum class WriteMode { Replace, Append };

// Opens the plain file hostPath for writing text into it, made when it is not there:
// emptied first (Replace) or written at its end (Append). -1 when it cannot be opened or is
// no plain file: a FIFO or a device in its place is refused, never waited on or written.
int openFileForWriting(const std::string& hostPath, WriteMode mode);

// Reads up to size bytes from fd into buffer, again when a signal interrupted the read.
// The number of bytes read, 0 at the end of the file, -1 when the read failed.
long readSome(int fd, void* buffer, std::size_t size);

// Writes every byte to fd, going on after interrupted and short writes. False when a write
// failed or took nothing (a full disk); how much was written then is unknown.
bool writeAll(int fd, std::string_view bytes);

// Starts the disk writing what fd holds so far, without waiting for it: the flush that makes
// a file durable then has less left to wait for. Harmless where it cannot be done.
void startWritingOut(int fd);

enum class WholeFileRead { Ok, CannotOpen, ReadError };

// The whole contents of the plain file hostPath in out. CannotOpen (out untouched) when it
// cannot be opened as openFileForReading tells; ReadError when a read failed part way.
WholeFileRead readWholeFile(const std::string& hostPath, std::string& out);

// Replaces the file hostPath with bytes through a replacement file: true once the new
// contents are on the disk under that name; false with the old file (or its absence) kept
// byte for byte and no temporary file left.
bool writeWholeFile(const std::string& hostPath, std::string_view bytes);

} // namespace velkor
