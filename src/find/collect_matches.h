// The walk every search but "Multiple copies" makes: volumes in VolumeTable order, each
// before its subdirectories in chain order, each subdirectory before its files in chain
// order, each file followed by its members.
#pragma once

#include "catalog/catalog.h"
#include "find/find_matches.h"

namespace velkor {

// Tests is any type with bool volume(const VolumeRec&), bool subdir(const SubdirRec&) and
// bool file(const FileRec&) (also asked for members). Every entry that passes its test is
// added with addVolumeMatch, addSubdirMatch, addFileMatch or addMemberMatch. True when an add
// was aborted by a full table; the walk stops there.
template <typename Tests> bool collectMatches(Tests& tests) {
    const int volumes = catalog.volumeTable.count();
    for (int k = 1; k <= volumes; ++k) {
        VolumeRec& volume = *catalog.volumeTable[k];
        if (tests.volume(volume))
            addVolumeMatch(k);
        for (SubdirRec* subdir = volume.firstSubdir; subdir; subdir = subdir->next) {
            if (tests.subdir(*subdir) && addSubdirMatch(*subdir, k))
                return true;
            for (FileRec* file = subdir->firstFile; file; file = file->next) {
                if (tests.file(*file) && addFileMatch(*file, *subdir, k))
                    return true;
                for (FileRec* member = file->firstMember; member; member = member->next)
                    if (tests.file(*member) && addMemberMatch(*file, *member, *subdir, k))
                        return true;
            }
        }
    }
    return false;
}

} // namespace velkor
