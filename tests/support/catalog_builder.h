// Small catalogues built in memory for the tests: volumes, subdirectories, files and members
// in chain order, loose records as a drive scan or an archive reader makes them, keyword and
// description chains.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "catalog/catalog.h"

namespace velkor {

// The date and time addFile and addMember give.
inline const PackedDateTime builtDateTime = packDateTime({1991, 4, 12, 9, 30, 20});

// A new volume with the given path on its first subdirectory (the marker renamed), Unchanged.
VolumeRec* addVolume(std::string_view label, std::string_view rootPath = "\\");

// A subdirectory appended at the end of the volume's chain.
SubdirRec* addSubdir(VolumeRec* volume, std::string_view path, ChangeState state = Unchanged);

// A file or member record linked nowhere yet.
FileRec* makeFile(std::string_view name, int size = 0, PackedDateTime dateTime = {},
                  ChangeState state = Unchanged, MemberKind kind = NotMember);

// Links record at the end of the chain that starts at head; returns the record.
FileRec* appendTo(FileRec*& head, FileRec* record);
// Links record at the front of the chain, in constant time for chains of any length.
FileRec* pushFront(FileRec*& head, FileRec* record);

// A file of builtDateTime at the end of the subdirectory's chain.
FileRec* addFile(SubdirRec* subdir, std::string_view name, int size = 100,
                 ChangeState state = Unchanged);

// A member of builtDateTime at the end of the archive's member chain, Unchanged.
FileRec* addMember(FileRec* archive, std::string_view name, MemberKind kind, int size = 10);

// A chain of records of the names in the order given, linked nowhere, sizes and dates 0.
FileRec* fileChain(const std::vector<std::string_view>& names, MemberKind kind = NotMember);

// Keyword and description chains in the order given.
KeywordRec* keywordChain(std::initializer_list<std::string_view> words);
DescLine* descriptionChain(std::initializer_list<std::string_view> lines);

} // namespace velkor
