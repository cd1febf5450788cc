// A map from paths to small values for the maps a drive read fills with one key for each
// directory: the keys' text lies in one buffer and the table is open, so a key costs no
// allocation of its own and clearing or dropping the map frees a few blocks, not one a key.
// Erasing the paths put last gives their room back: used as a stack, the map stays as small
// as the stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace velkor {

template <typename T> class PathTable {
  public:
    // The value of path, or none.
    T* find(std::string_view path) {
        std::size_t slot = slotOf(path, hashOf(path));
        return slot == NoSlot ? nullptr : &entries_[slots_[slot].entry].value;
    }
    const T* find(std::string_view path) const {
        std::size_t slot = slotOf(path, hashOf(path));
        return slot == NoSlot ? nullptr : &entries_[slots_[slot].entry].value;
    }

    // Gives the path, made of parts joined, the value: a path held already keeps its own
    // when keepHeld, else takes this one. True when the path was not held.
    bool put(std::initializer_list<std::string_view> parts, const T& value, bool keepHeld) {
        const std::size_t at = text_.size();
        for (std::string_view part : parts)
            text_ += part;
        const std::string_view path(text_.data() + at, text_.size() - at);
        const std::uint32_t hash = hashOf(path);
        if (std::size_t slot = slotOf(path, hash); slot != NoSlot) {
            text_.resize(at); // held already: its own text stands
            if (!keepHeld)
                entries_[slots_[slot].entry].value = value;
            return false;
        }
        if (2 * (entries_.size() - erased_ + tombstones_ + 1) > slots_.size())
            grow();
        entries_.push_back(Entry{static_cast<std::uint32_t>(at),
                                 static_cast<std::uint32_t>(text_.size() - at) | Live, value});
        place(static_cast<std::uint32_t>(entries_.size() - 1), hash);
        return true;
    }
    bool put(std::string_view path, const T& value, bool keepHeld) {
        return put({path}, value, keepHeld);
    }

    void erase(std::string_view path) {
        std::size_t slot = slotOf(path, hashOf(path));
        if (slot == NoSlot)
            return;
        entries_[slots_[slot].entry].length &= ~Live;
        slots_[slot].entry = Tombstone;
        ++erased_;
        ++tombstones_;
        while (!entries_.empty() && !(entries_.back().length & Live)) {
            text_.resize(entries_.back().at);
            entries_.pop_back();
            --erased_;
        }
    }

    std::size_t size() const { return entries_.size() - erased_; }

    // The value of path when it is the path put last and still held (a look at the end of
    // the table, where a stack's top is), else none.
    const T* findLast(std::string_view path) const {
        if (entries_.empty())
            return nullptr;
        const Entry& e = entries_.back(); // never a dead one: erase pops those
        return textOf(e) == path ? &e.value : nullptr;
    }

    // Starts bringing into the cache where path would be, for a find that follows soon: a
    // large table is looked into at random, and each look would wait on memory.
    void prefetch(std::string_view path) const {
        if (!slots_.empty())
            __builtin_prefetch(&slots_[hashOf(path) & (slots_.size() - 1)]);
    }

    // f(path, value) for each path held, in the order they were first put.
    template <typename F> void forEach(F&& f) const {
        for (const Entry& e : entries_)
            if (e.length & Live)
                f(textOf(e), e.value);
    }

    void clear() {
        slots_.clear();
        entries_.clear();
        text_.clear();
        erased_ = tombstones_ = 0;
    }

  private:
    static constexpr std::uint32_t Empty = 0xFFFFFFFF;
    static constexpr std::uint32_t Tombstone = 0xFFFFFFFE;
    static constexpr std::size_t NoSlot = static_cast<std::size_t>(-1);
    // Small, as a drive read makes one of each for every directory: the text's place and
    // length in 32 bits each, the length's top bit telling a live entry from an erased one.
    static constexpr std::uint32_t Live = 0x80000000u;
    struct Entry {
        std::uint32_t at;
        std::uint32_t length;
        T value;
    };
    // 32 bits of the hash are kept: enough to place a key in any table this could hold.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t entry = Empty;
    };

    static std::uint32_t hashOf(std::string_view path) {
        const std::size_t h = std::hash<std::string_view>{}(path);
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }
    std::string_view textOf(const Entry& e) const {
        return std::string_view(text_.data() + e.at, e.length & ~Live);
    }

    std::size_t slotOf(std::string_view path, std::uint32_t hash) const {
        if (slots_.empty())
            return NoSlot;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.entry == Empty)
                return NoSlot;
            if (s.entry != Tombstone && s.hash == hash && textOf(entries_[s.entry]) == path)
                return i;
        }
    }

    void place(std::uint32_t entry, std::uint32_t hash) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash & mask;
        while (slots_[i].entry != Empty)
            i = (i + 1) & mask;
        slots_[i] = Slot{hash, entry};
    }

    // Twice the room, or as much again once erased entries are dropped; the tombstones go.
    void grow() {
        std::size_t room = slots_.empty() ? 64 : slots_.size();
        while (2 * (size() + 1) > room)
            room *= 2;
        if (4 * (size() + 1) > room)
            room *= 2;
        std::vector<Slot> old(room);
        old.swap(slots_);
        tombstones_ = 0;
        for (const Slot& s : old)
            if (s.entry != Empty && s.entry != Tombstone)
                place(s.entry, s.hash);
    }

    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
    std::string text_;
    std::size_t erased_ = 0;
    std::size_t tombstones_ = 0;
};

} // namespace velkor
