// One writer of a file at a time: an advisory lock that every save of the catalogue file and
// every --update holds while it reads, checks and writes it.
#pragma once

#include <string>

namespace velkor {

// A lock being held; fd -1 when none is.
struct WriterLock {
    int fd = -1;
};

enum class WriterLockResult {
    Held,       // the lock is this process's until unlockWriter
    Busy,       // another program held it for the whole wait
    Unavailable // no lock could be taken (a file that may not be read): nothing to wait for
};

// How long a second writer waits for the first, in milliseconds.
inline constexpr int WriterLockWait = 2000;

// Takes the lock of hostPath: flock on the file itself, or on its folder while there is no
// such file. Nothing is left on the disk for it. A file replaced (renamed over) while this
// waited is locked afresh, so that the lock always belongs to the file the name stands for
// once it is held. Waits up to waitMilliseconds while another program holds it.
WriterLockResult lockWriter(const std::string& hostPath, WriterLock& out,
                            int waitMilliseconds = WriterLockWait);

// Gives the lock back; harmless on one not held.
void unlockWriter(WriterLock& lock);

} // namespace velkor
