// Building small catalogues for the browser tests: volumes, subdirectories, files and
// members appended in chain order, with keywords and descriptions.
#pragma once

#include <initializer_list>
#include <string_view>

#include "catalog/catalog.h"

namespace velkor {

// A new volume with the given path on its first subdirectory (the marker renamed).
inline VolumeRec* addVolume(std::string_view label, std::string_view rootPath = "\\") {
    createVolume(label);
    setSubdirPath(rootPath);
    catalog.currentSubdir->state = Unchanged;
    return catalog.currentVolume;
}

// A subdirectory appended at the end of the volume's chain.
inline SubdirRec* addSubdir(VolumeRec* volume, std::string_view path,
                            ChangeState state = Unchanged) {
    SubdirRec** link = &volume->firstSubdir;
    while (*link)
        link = &(*link)->next;
    createSubdir(*link, path);
    catalog.currentSubdir->state = state;
    return catalog.currentSubdir;
}

inline FileRec* appendFile(FileRec*& head, std::string_view name, int size, ChangeState state,
                           MemberKind kind) {
    FileRec** link = &head;
    while (*link)
        link = &(*link)->next;
    FileRec* file = newFileRec();
    file->name = padded<12>(name);
    file->size = size;
    file->state = state;
    file->memberKind = kind;
    file->dateTime = packDateTime({1991, 4, 12, 9, 30, 20});
    *link = file;
    return file;
}

inline FileRec* addFile(SubdirRec* subdir, std::string_view name, int size = 100,
                        ChangeState state = Unchanged) {
    return appendFile(subdir->firstFile, name, size, state, NotMember);
}

inline FileRec* addMember(FileRec* archive, std::string_view name, MemberKind kind, int size = 10) {
    return appendFile(archive->firstMember, name, size, Unchanged, kind);
}

inline KeywordRec* keywordChain(std::initializer_list<std::string_view> words) {
    KeywordRec* first = nullptr;
    KeywordRec** link = &first;
    for (std::string_view word : words) {
        *link = newKeywordRec();
        (*link)->text = padded<10>(word);
        link = &(*link)->next;
    }
    return first;
}

inline DescLine* descriptionChain(std::initializer_list<std::string_view> lines) {
    DescLine* first = nullptr;
    DescLine** link = &first;
    for (std::string_view line : lines) {
        *link = newDescLine();
        (*link)->text = line;
        link = &(*link)->next;
    }
    return first;
}

} // namespace velkor
