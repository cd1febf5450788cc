// Where catalogue records come from: one pool of fixed-size blocks per record type.
#pragma once

#include <cstddef>
#include <cstdint>

#include "catalog/records.h"

namespace velkor {

// Each returns a new record with every field at its default: references none, numbers 0,
// texts empty, state Unchanged, memberKind NotMember. Never returns null: when memory runs
// out the program ends through fatalError("Not enough memory available").
VolumeRec* newVolumeRec();
SubdirRec* newSubdirRec();
PathTail* newPathTail();
FileRec* newFileRec();
DescLine* newDescLine();
KeywordRec* newKeywordRec();

// Each returns one record to its pool, and nothing it refers to. Null is ignored. The
// freeing operations of the catalogue (freeFile, freeSubdir, ...) are the usual way.
void releaseRecord(VolumeRec* rec);
void releaseRecord(SubdirRec* rec);
void releaseRecord(PathTail* rec);
void releaseRecord(FileRec* rec);
void releaseRecord(DescLine* rec);
void releaseRecord(KeywordRec* rec);

// The place of a file or subdirectory record among all the blocks its pool holds, from 0,
// the same for as long as the record lives: an index for what is kept beside the records.
// NoRecordPlace for a record the pool did not hand out.
inline constexpr std::size_t NoRecordPlace = SIZE_MAX;
std::size_t recordPlace(const FileRec* rec);
std::size_t recordPlace(const SubdirRec* rec);

// Records handed out and not yet released, over all pools.
std::size_t liveRecordCount();
// Bytes the pools hold from the system, in use or free.
std::size_t recordPoolBytes();
// Gives every pool whose records are all released its memory back to the system.
void releaseIdleRecordPools();
// For tests: a pool that would grow beyond this many bytes in all fails as exhausted memory
// does. 0 means no limit.
void setRecordMemoryLimit(std::size_t bytes);

} // namespace velkor
