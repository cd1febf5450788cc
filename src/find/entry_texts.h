// The texts of entries as the criteria match them, prepared in a buffer the caller reuses for
// every entry so that a search allocates nothing per entry.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "catalog/records.h"

namespace velkor {

// Up to 255 characters; what does not fit is dropped.
class EntryText {
  public:
    static constexpr std::size_t capacity = 255;
    void clear() { size_ = 0; }
    void append(std::string_view text);
    std::string_view view() const { return std::string_view(chars_, size_); }
    // The room to write into directly, and the count of characters written there.
    char* data() { return chars_; }
    void setSize(std::size_t n) { size_ = n < capacity ? n : capacity; }

  private:
    char chars_[capacity];
    std::size_t size_ = 0;
};

// The subdirectory's full path (pathHead and tail).
std::string_view pathText(const SubdirRec& subdir, EntryText& text);

// The high bit of each byte of word that is not c, all else clear.
inline std::uint64_t bytesOtherThan(std::uint64_t word, char c) {
    constexpr std::uint64_t everyByte = 0x0101010101010101ull;
    constexpr std::uint64_t lowBits = 0x7F7F7F7F7F7F7F7Full;
    constexpr std::uint64_t highBits = 0x8080808080808080ull;
    std::uint64_t x = word ^ (everyByte * static_cast<unsigned char>(c));
    return (((x & lowBits) + lowBits) | x) & highBits;
}

// The length of a name without its trailing blanks, and whether a "." is among its
// characters.
inline void measureFileName(const char* chars, std::size_t size, std::size_t& length,
                            bool& dotted) {
    if constexpr (std::endian::native == std::endian::little) {
        if (size == 12) {
            // Twelve characters as two words (the last four bytes blanks): a million names
            // are measured without a branch on each character.
            std::uint64_t low = 0;
            std::uint64_t high = 0x2020202020202020ull;
            std::memcpy(&low, chars, 8);
            std::memcpy(&high, chars + 8, 4);
            std::uint64_t lowKept = bytesOtherThan(low, ' ');
            std::uint64_t highKept = bytesOtherThan(high, ' ');
            length = highKept ? 8 + static_cast<std::size_t>(std::bit_width(highKept)) / 8
                              : static_cast<std::size_t>(std::bit_width(lowKept)) / 8;
            dotted =
                (bytesOtherThan(low, '.') & bytesOtherThan(high, '.')) != 0x8080808080808080ull;
            return;
        }
    }
    length = 0;
    dotted = false;
    for (std::size_t i = 0; i < size; ++i) {
        length = chars[i] != ' ' ? i + 1 : length;
        dotted |= chars[i] == '.';
    }
}

// A file or member name without its trailing blanks, with "." appended when it holds none, so
// that "*.*" matches every name and "*." the names without an extension.
// Inline: it runs once for every file and member of the catalogue.
inline std::string_view fileNameText(const FileRec& file, EntryText& text) {
    char* chars = text.data();
    std::memcpy(chars, file.name.data(), decltype(file.name)::capacity);
    std::size_t length = 0;
    bool dotted = false;
    // A dot is never a blank, so one found anywhere lies within the trimmed name.
    measureFileName(chars, file.name.size(), length, dotted);
    if (!dotted)
        chars[length++] = '.';
    text.setSize(length);
    return text.view();
}

// The description lines joined in chain order without separators (at most 255 characters),
// without trailing blanks, upper-cased (left as it is without upperCase, for a pattern that
// upper-casing could not change the outcome of).
std::string_view descriptionText(const DescLine* first, EntryText& text, bool upperCase = true);

} // namespace velkor
