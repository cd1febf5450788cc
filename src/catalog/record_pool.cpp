// Per-type pools of fixed-size blocks for the catalogue's records.
#include "catalog/record_pool.h"

#include <new>
#include <vector>

#include "base/fatal_error.h"
#include "catalog/long_name_store.h"

namespace velkor {

namespace {

std::size_t memoryLimit = 0;
std::size_t memoryHeld = 0;

[[noreturn]] void outOfMemory() {
    fatalError("Not enough memory available");
}

// Hands out blocks carved from chunks of many records, in order, as they are first needed;
// released blocks go on a free list threaded through their own storage and are handed out
// again first.
template <typename T> class RecordPool {
    static constexpr std::size_t chunkBytes = 64 * 1024;
    // Blocks keep the alignment of a pointer, which the free list is threaded through, even
    // for records of an odd size such as PathTail.
    static constexpr std::size_t blockBytes =
        (sizeof(T) + alignof(void*) - 1) / alignof(void*) * alignof(void*);
    static constexpr std::size_t perChunk = chunkBytes / blockBytes;
    static_assert(sizeof(T) >= sizeof(void*));

    struct FreeBlock {
        FreeBlock* next;
    };

  public:
    T* take() {
        void* block;
        if (free_) {
            block = free_;
            free_ = free_->next;
        } else {
            if (fresh_ == freshEnd_)
                grow();
            block = fresh_;
            fresh_ += blockBytes;
        }
        ++live_;
        return new (block) T{};
    }

    void give(T* rec) {
        if (!rec)
            return;
        rec->~T();
        FreeBlock* block = new (static_cast<void*>(rec)) FreeBlock{free_};
        free_ = block;
        --live_;
    }

    std::size_t live() const { return live_; }

    void releaseIfIdle() {
        if (live_ != 0)
            return;
        for (void* chunk : chunks_)
            ::operator delete(chunk);
        memoryHeld -= chunks_.size() * perChunk * blockBytes;
        chunks_.clear();
        chunks_.shrink_to_fit();
        free_ = nullptr;
        fresh_ = freshEnd_ = nullptr;
    }

  private:
    void grow() {
        const std::size_t bytes = perChunk * blockBytes;
        if (memoryLimit != 0 && memoryHeld + bytes > memoryLimit)
            outOfMemory();
        // The nothrow form still runs the program's out-of-memory hook first.
        void* chunk = ::operator new(bytes, std::nothrow);
        if (!chunk)
            outOfMemory();
        try {
            chunks_.push_back(chunk);
        } catch (const std::bad_alloc&) {
            ::operator delete(chunk);
            outOfMemory();
        }
        memoryHeld += bytes;
        fresh_ = static_cast<unsigned char*>(chunk);
        freshEnd_ = fresh_ + bytes;
    }

    std::vector<void*> chunks_;
    FreeBlock* free_ = nullptr;
    unsigned char* fresh_ = nullptr; // the blocks of the latest chunk not handed out yet
    unsigned char* freshEnd_ = nullptr;
    std::size_t live_ = 0;
};

RecordPool<VolumeRec> volumePool;
RecordPool<SubdirRec> subdirPool;
RecordPool<PathTail> pathTailPool;
RecordPool<FileRec> filePool;
RecordPool<DescLine> descLinePool;
RecordPool<KeywordRec> keywordPool;

} // namespace

VolumeRec* newVolumeRec() {
    return volumePool.take();
}
SubdirRec* newSubdirRec() {
    return subdirPool.take();
}
PathTail* newPathTail() {
    return pathTailPool.take();
}
FileRec* newFileRec() {
    return filePool.take();
}
DescLine* newDescLine() {
    return descLinePool.take();
}
KeywordRec* newKeywordRec() {
    return keywordPool.take();
}

void releaseRecord(VolumeRec* rec) {
    volumePool.give(rec);
}
void releaseRecord(SubdirRec* rec) {
    clearLongName(rec);
    subdirPool.give(rec);
}
void releaseRecord(PathTail* rec) {
    pathTailPool.give(rec);
}
void releaseRecord(FileRec* rec) {
    clearLongName(rec);
    forgetFileSize(rec);
    filePool.give(rec);
}
void releaseRecord(DescLine* rec) {
    descLinePool.give(rec);
}
void releaseRecord(KeywordRec* rec) {
    keywordPool.give(rec);
}

std::size_t liveRecordCount() {
    return volumePool.live() + subdirPool.live() + pathTailPool.live() + filePool.live() +
           descLinePool.live() + keywordPool.live();
}

std::size_t recordPoolBytes() {
    return memoryHeld;
}

void releaseIdleRecordPools() {
    volumePool.releaseIfIdle();
    subdirPool.releaseIfIdle();
    pathTailPool.releaseIfIdle();
    filePool.releaseIfIdle();
    descLinePool.releaseIfIdle();
    keywordPool.releaseIfIdle();
}

void setRecordMemoryLimit(std::size_t bytes) {
    memoryLimit = bytes;
}

} // namespace velkor
