// Per-type pools of fixed-size blocks for the catalogue's records.
#include "catalog/record_pool.h"

#include <algorithm>
#include <cstdint>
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
    RecordPool() = default;
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;
    // At exit the chunks go back with the pool, whatever records they still hold: a record
    // owns nothing outside its block, and no code that reads records runs after the pools.
    ~RecordPool() {
        for (void* chunk : chunks_)
            ::operator delete(chunk);
    }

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

    // The chunks are found by address: sorted, with the latest one found tried first, as
    // records are mostly looked at in the order they were made.
    std::size_t placeOf(const void* rec) const {
        const auto at = reinterpret_cast<std::uintptr_t>(rec);
        if (hint_ < sorted_.size() && at - sorted_[hint_].base < perChunk * blockBytes)
            return sorted_[hint_].ordinal * perChunk + (at - sorted_[hint_].base) / blockBytes;
        auto it = std::upper_bound(sorted_.begin(), sorted_.end(), at,
                                   [](std::uintptr_t a, const Chunk& c) { return a < c.base; });
        if (it == sorted_.begin())
            return NoRecordPlace;
        --it;
        if (at - it->base >= perChunk * blockBytes)
            return NoRecordPlace;
        hint_ = static_cast<std::size_t>(it - sorted_.begin());
        return it->ordinal * perChunk + (at - it->base) / blockBytes;
    }

    void releaseIfIdle() {
        if (live_ != 0)
            return;
        for (void* chunk : chunks_)
            ::operator delete(chunk);
        memoryHeld -= chunks_.size() * perChunk * blockBytes;
        chunks_.clear();
        chunks_.shrink_to_fit();
        sorted_.clear();
        sorted_.shrink_to_fit();
        hint_ = 0;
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
            const Chunk placed{reinterpret_cast<std::uintptr_t>(chunk), chunks_.size()};
            sorted_.insert(
                std::upper_bound(sorted_.begin(), sorted_.end(), placed.base,
                                 [](std::uintptr_t a, const Chunk& c) { return a < c.base; }),
                placed);
            chunks_.push_back(chunk);
        } catch (const std::bad_alloc&) {
            ::operator delete(chunk);
            outOfMemory();
        }
        memoryHeld += bytes;
        fresh_ = static_cast<unsigned char*>(chunk);
        freshEnd_ = fresh_ + bytes;
    }

    struct Chunk {
        std::uintptr_t base;
        std::size_t ordinal; // its place in chunks_
    };

    std::vector<void*> chunks_;
    std::vector<Chunk> sorted_; // by base
    mutable std::size_t hint_ = 0;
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

std::size_t recordPlace(const FileRec* rec) {
    return filePool.placeOf(rec);
}
std::size_t recordPlace(const SubdirRec* rec) {
    return subdirPool.placeOf(rec);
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
    forgetFileSize(rec);
    clearLongName(rec);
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
