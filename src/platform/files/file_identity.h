// What tells one state of a host file from another: that it exists, which file it is, its
// size and modification time.
#pragma once

#include <cstdint>
#include <string>

namespace velkor {

struct FileIdentity {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file hostPath names (following links); exists false when there is none.
FileIdentity fileIdentity(const std::string& hostPath);

// The identity of the open file fd.
FileIdentity openFileIdentity(int fd);

// The absolute path hostPath stands for, links followed; for a file that does not exist
// yet, its folder's so, with its name. hostPath itself when not even the folder exists.
std::string canonicalPath(const std::string& hostPath);

} // namespace velkor
