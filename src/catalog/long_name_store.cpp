// The long names of the catalogue's entries: one byte store of every name, found from the
// record's address through an open-addressing table, so that a record without a long name
// costs nothing and the 64-byte file record keeps its size.
#include "catalog/long_name_store.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/text.h"
#include "catalog/record_operations.h"

namespace velkor {

namespace {

struct Slot {
    const void* key = nullptr; // none: an empty slot
    std::uint32_t at = 0;      // where the name's two length bytes start in the store
};

struct Store {
    std::vector<Slot> slots; // a power of two in size, at most seven tenths used
    std::size_t used = 0;
    std::vector<char> bytes; // each name as two length bytes (low first) and its bytes
    std::size_t liveBytes = 0;
};

Store store;

std::size_t home(const void* key, std::size_t mask) {
    auto v = reinterpret_cast<std::uintptr_t>(key) >> 3;
    return static_cast<std::size_t>((v * 0x9E3779B97F4A7C15ull) >> 20) & mask;
}

std::size_t find(const void* key) {
    const std::size_t mask = store.slots.size() - 1;
    std::size_t i = home(key, mask);
    while (store.slots[i].key && store.slots[i].key != key)
        i = (i + 1) & mask;
    return i;
}

std::string_view nameAt(std::uint32_t at) {
    const char* p = store.bytes.data() + at;
    std::size_t n = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8;
    return std::string_view(p + 2, n);
}

std::uint32_t append(std::string_view name) {
    auto at = static_cast<std::uint32_t>(store.bytes.size());
    store.bytes.push_back(static_cast<char>(name.size() & 0xff));
    store.bytes.push_back(static_cast<char>(name.size() >> 8));
    store.bytes.insert(store.bytes.end(), name.begin(), name.end());
    store.liveBytes += 2 + name.size();
    return at;
}

void insertSlot(const Slot& slot) {
    store.slots[find(slot.key)] = slot;
}

void grow() {
    std::vector<Slot> old;
    old.swap(store.slots);
    store.slots.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    for (const Slot& slot : old)
        if (slot.key)
            insertSlot(slot);
}

// Names replaced or dropped leave their bytes behind; once they are most of the store the
// live names are copied into a fresh one.
void compactWhenWasteful() {
    if (store.bytes.size() < 65536 || store.liveBytes * 2 > store.bytes.size())
        return;
    std::vector<char> old;
    old.swap(store.bytes);
    store.bytes.reserve(store.liveBytes);
    store.liveBytes = 0;
    for (Slot& slot : store.slots)
        if (slot.key) {
            const char* p = old.data() + slot.at;
            std::size_t n = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1])
                                                                   << 8;
            slot.at = append(std::string_view(p + 2, n));
        }
}

// Backward-shift deletion: the slots after the emptied one that would no longer be found
// move up, so that no tombstones build up.
void eraseSlot(std::size_t i) {
    const std::size_t mask = store.slots.size() - 1;
    std::size_t j = i;
    for (;;) {
        store.slots[i] = Slot{};
        for (;;) {
            j = (j + 1) & mask;
            if (!store.slots[j].key)
                return;
            std::size_t k = home(store.slots[j].key, mask);
            // The entry at j may fill the hole at i when its home is not between i and j.
            if (i <= j ? (i < k && k <= j) : (i < k || k <= j))
                continue;
            break;
        }
        store.slots[i] = store.slots[j];
        i = j;
    }
}

std::string_view lookUp(const void* key) {
    if (store.used == 0)
        return {};
    const Slot& slot = store.slots[find(key)];
    return slot.key ? nameAt(slot.at) : std::string_view();
}

void keep(const void* key, std::string_view name, std::string_view catalogueName) {
    std::string copy; // a name taken from the store would move as the store grows
    if (!store.bytes.empty() && name.data() >= store.bytes.data() &&
        name.data() < store.bytes.data() + store.bytes.size()) {
        copy.assign(name);
        name = copy;
    }
    if (name.size() > LongNameMaxBytes)
        name = name.substr(0, LongNameMaxBytes);
    if (name.empty() || sameNameInAnotherCase(name, catalogueName)) {
        clearLongName(key);
        return;
    }
    if (!store.slots.empty()) {
        Slot& slot = store.slots[find(key)];
        if (slot.key) {
            if (nameAt(slot.at) == name)
                return;
            store.liveBytes -= 2 + nameAt(slot.at).size();
            slot.at = append(name);
            compactWhenWasteful();
            return;
        }
    }
    if ((store.used + 1) * 10 > store.slots.size() * 7)
        grow();
    insertSlot(Slot{key, append(name)});
    ++store.used;
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string_view longName(const FileRec& entry) {
    return lookUp(&entry);
}

std::string_view longName(const SubdirRec& subdir) {
    return lookUp(&subdir);
}

void setLongName(FileRec& entry, std::string_view name) {
    keep(&entry, name, catalogName(entry));
}

void setLongName(SubdirRec& subdir, std::string_view name) {
    keep(&subdir, name, catalogName(subdir));
}

void clearLongName(const void* record) {
    if (store.used == 0)
        return;
    std::size_t i = find(record);
    if (!store.slots[i].key)
        return;
    store.liveBytes -= 2 + nameAt(store.slots[i].at).size();
    eraseSlot(i);
    if (--store.used == 0) {
        // The usual end of a catalogue: its memory goes back, as the record pools' does.
        std::vector<char>().swap(store.bytes);
        std::vector<Slot>().swap(store.slots);
        store.liveBytes = 0;
    } else {
        compactWhenWasteful();
    }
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
    return store.used;
}

std::size_t longNameStoreBytes() {
    return store.bytes.capacity() + store.slots.capacity() * sizeof(Slot);
}

} // namespace velkor
