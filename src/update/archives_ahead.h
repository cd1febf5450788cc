// Which files the threads listing ahead of the walk open and read for it: the archives whose
// members the walk will read.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/drives.h"

namespace velkor {

struct SubdirIndex;

// The archive files the catalogue holds for the volume being updated, by path, name, date
// and size: one listed again as it is stored is not read again.
struct StoredArchives {
    std::unordered_set<std::string> unchanged;
};

StoredArchives storedArchives(const SubdirIndex& subdirs);

// Whether the walk will read the members of the file entry (host name hostName) of the
// directory at dosPath. Asked on other threads: it reads the options and stored only.
bool walkOpens(const DirEntry& entry, std::string_view hostName, const std::string& dosPath,
               const StoredArchives& stored);

} // namespace velkor
