// The long names of the catalogue's entries: every name in blocks of one byte store, found
// through a table of 32-bit offsets indexed by the record's place in its pool, so that the
// 64-byte file record keeps its size and a record costs four bytes beside it.
#include "catalog/long_name_store.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "catalog/record_operations.h"
#include "catalog/record_pool.h"

namespace velkor {

namespace {

// A name never spans two blocks, so that blocks never move and a name is one view.
constexpr std::size_t BlockBytes = std::size_t{1} << 16; // below malloc's mmap threshold

// Where each record's name starts, plus one (0: no long name), by the record's place: in
// blocks made as places are reached, so that a growing catalogue adds blocks instead of
// copying all it holds to a larger table each time.
class Handles {
  public:
    static constexpr std::size_t PlacesPerBlock = 16 * 1024;
    std::uint32_t get(std::size_t place) const {
        const std::size_t block = place / PlacesPerBlock;
        return block < blocks_.size() && blocks_[block] ? blocks_[block][place % PlacesPerBlock]
                                                        : 0;
    }
    // The handle of place, its block made (all 0) if it was not there.
    std::uint32_t& at(std::size_t place) {
        const std::size_t block = place / PlacesPerBlock;
        if (block >= blocks_.size())
            blocks_.resize(block + 1);
        if (!blocks_[block])
            blocks_[block] = std::make_unique<std::uint32_t[]>(PlacesPerBlock);
        return blocks_[block][place % PlacesPerBlock];
    }
    template <typename F> void forEach(F&& f) {
        for (auto& block : blocks_)
            if (block)
                for (std::size_t i = 0; i < PlacesPerBlock; ++i)
                    f(block[i]);
    }
    std::size_t bytes() const {
        std::size_t made = 0;
        for (const auto& block : blocks_)
            made += block ? PlacesPerBlock * sizeof(std::uint32_t) : 0;
        return made + blocks_.capacity() * sizeof(blocks_[0]);
    }

  private:
    std::vector<std::unique_ptr<std::uint32_t[]>> blocks_;
};

struct Store {
    Handles fileNames;
    Handles subdirNames;
    // Each name as two length bytes (low first) and its bytes; an offset's high bits name
    // the block.
    std::vector<std::unique_ptr<char[]>> blocks;
    std::size_t used = 0; // bytes filled in the last block
    std::size_t count = 0;
    std::size_t liveBytes = 0;
    std::size_t filledBytes = 0;
};

Store store;

Handles& namesOf(const FileRec*) {
    return store.fileNames;
}
Handles& namesOf(const SubdirRec*) {
    return store.subdirNames;
}

std::string_view nameAt(std::uint32_t handle) {
    const std::uint32_t at = handle - 1;
    const char* p = store.blocks[at / BlockBytes].get() + at % BlockBytes;
    const std::size_t n = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8;
    return std::string_view(p + 2, n);
}

std::uint32_t append(std::string_view name) {
    const std::size_t need = 2 + name.size();
    if (store.blocks.empty() || BlockBytes - store.used < need) {
        if (!store.blocks.empty())
            store.filledBytes += BlockBytes; // what the last one could not take is waste
        store.blocks.push_back(std::make_unique_for_overwrite<char[]>(BlockBytes));
        store.used = 0;
    }
    char* p = store.blocks.back().get() + store.used;
    p[0] = static_cast<char>(name.size() & 0xff);
    p[1] = static_cast<char>(name.size() >> 8);
    std::memcpy(p + 2, name.data(), name.size());
    const std::size_t at = (store.blocks.size() - 1) * BlockBytes + store.used;
    store.used += need;
    store.liveBytes += need;
    return static_cast<std::uint32_t>(at + 1);
}

void forget(std::uint32_t& handle) {
    if (!handle)
        return;
    store.liveBytes -= 2 + nameAt(handle).size();
    handle = 0;
    --store.count;
}

void releaseAll() {
    Store empty;
    std::swap(store, empty);
}

// Names replaced or dropped leave their bytes behind; once they are most of the store the
// live names are copied into fresh blocks.
void compactWhenWasteful() {
    const std::size_t filled = store.filledBytes + store.used;
    if (filled < 64 * BlockBytes || store.liveBytes * 2 > filled)
        return;
    std::vector<std::unique_ptr<char[]>> old;
    old.swap(store.blocks);
    store.used = store.filledBytes = store.liveBytes = 0;
    auto copy = [&](Handles& handles) {
        handles.forEach([&](std::uint32_t& handle) {
            if (!handle)
                return;
            const std::uint32_t at = handle - 1;
            const char* p = old[at / BlockBytes].get() + at % BlockBytes;
            const std::size_t n =
                static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8;
            handle = append(std::string_view(p + 2, n));
        });
    };
    copy(store.fileNames);
    copy(store.subdirNames);
}

template <typename Rec> std::string_view lookUp(const Rec& rec) {
    if (store.count == 0)
        return {};
    const std::uint32_t handle = namesOf(&rec).get(recordPlace(&rec));
    return handle ? nameAt(handle) : std::string_view();
}

template <typename Rec>
void keep(const Rec& rec, std::string_view name, std::string_view catalogueName) {
    if (name.size() > LongNameMaxBytes)
        name = name.substr(0, LongNameMaxBytes);
    const std::size_t place = recordPlace(&rec);
    if (place == NoRecordPlace)
        return; // not a record of the catalogue: nothing can be kept for it
    Handles& names = namesOf(&rec);
    const bool none = name.empty() || sameNameInAnotherCase(name, catalogueName);
    if (none && names.get(place) == 0)
        return;
    std::uint32_t& handle = names.at(place);
    if (handle && nameAt(handle) == name)
        return;
    // A name viewed in the store stays where it is until the compaction after its copy.
    forget(handle);
    if (!none) {
        handle = append(name);
        ++store.count;
    }
    if (store.count == 0)
        releaseAll();
    else
        compactWhenWasteful();
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string_view longName(const FileRec& entry) {
    return lookUp(entry);
}

std::string_view longName(const SubdirRec& subdir) {
    return lookUp(subdir);
}

void setLongName(FileRec& entry, std::string_view name) {
    keep(entry, name, catalogName(entry));
}

void setLongName(SubdirRec& subdir, std::string_view name) {
    if (name.empty())
        clearLongName(&subdir); // the usual case, without making the path
    else
        keep(subdir, name, catalogName(subdir));
}

void clearLongName(const FileRec* entry) {
    if (store.count != 0 && entry)
        keep(*entry, {}, {});
}

void clearLongName(const SubdirRec* subdir) {
    if (store.count != 0 && subdir)
        keep(*subdir, {}, {});
}

bool sameNameInAnotherCase(std::string_view longName, std::string_view catalogName) {
    if (longName.size() != catalogName.size())
        return false;
    for (std::size_t i = 0; i < longName.size(); ++i)
        if (lowerAscii(longName[i]) != lowerAscii(catalogName[i]))
            return false;
    return true;
}

std::string_view catalogName(const FileRec& entry) {
    return trimmedRight(entry.name.view());
}

std::string catalogName(const SubdirRec& subdir) {
    std::string path = fullPath(subdir);
    while (!path.empty() && path.back() == '\\')
        path.pop_back();
    std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::size_t longNameCount() {
    return store.count;
}

std::size_t longNameStoreBytes() {
    return store.blocks.size() * BlockBytes + store.fileNames.bytes() + store.subdirNames.bytes();
}

} // namespace velkor
