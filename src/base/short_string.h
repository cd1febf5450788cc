// Fixed-capacity text: a length byte and up to N characters (code page 437 bytes).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace velkor {

template <std::size_t N> class ShortString {
    static_assert(N <= 255, "a ShortString holds at most 255 characters");

  public:
    static constexpr std::size_t capacity = N;

    ShortString() = default;
    ShortString(std::string_view text) { assign(text); }
    // A null pointer becomes an empty text here and in the matching assignment, since a
    // string_view cannot be built from null.
    ShortString(const char* text) { assign(text ? std::string_view(text) : std::string_view()); }
    ShortString(const std::string& text) { assign(std::string_view(text)); }
    template <std::size_t M> ShortString(const ShortString<M>& other) { assign(other.view()); }

    // Assignment cuts longer texts to N characters.
    void assign(std::string_view text) {
        // The limit of N also keeps the length within the one byte that holds it. No terminating
        // zero is stored, so data() must be read together with size().
        len_ = static_cast<std::uint8_t>(std::min(text.size(), N));
        std::memcpy(chars_, text.data(), len_);
    }
    ShortString& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    ShortString& operator=(const char* text) {
        assign(text ? std::string_view(text) : std::string_view());
        return *this;
    }
    ShortString& operator=(const std::string& text) {
        assign(std::string_view(text));
        return *this;
    }

    std::size_t size() const { return len_; }
    std::size_t length() const { return len_; }
    bool empty() const { return len_ == 0; }
    const char* data() const { return chars_; }
    char* data() { return chars_; }
    // The index is not checked and writing through it leaves the length alone; lengthen the text
    // with resize or append first.
    char& operator[](std::size_t i) { return chars_[i]; }
    char operator[](std::size_t i) const { return chars_[i]; }

    // Changing the length keeps the characters already there; new ones are blanks.
    void resize(std::size_t n) {
        // A ShortString<12> of 3 characters resized to 5 gets blanks at 3 and 4; resized to 20 it
        // stops at 12.
        n = std::min(n, N);
        if (n > len_)
            std::memset(chars_ + len_, ' ', n - len_);
        len_ = static_cast<std::uint8_t>(n);
    }
    void append(std::string_view text) {
        // len_ never exceeds N, so the subtraction cannot wrap. With N 12 and 10 characters held,
        // a text of 5 adds its first 2.
        std::size_t n = std::min(text.size(), N - len_);
        std::memcpy(chars_ + len_, text.data(), n);
        len_ = static_cast<std::uint8_t>(len_ + n);
    }
    ShortString& operator+=(std::string_view text) {
        append(text);
        return *this;
    }

    // The view points into this object: it must not outlive it, and later changes to the
    // characters show through it.
    std::string_view view() const { return std::string_view(chars_, len_); }
    std::string str() const { return std::string(chars_, len_); }
    operator std::string_view() const { return view(); }

    // Only the characters within the length count; bytes left behind by a longer earlier text do
    // not.
    friend bool operator==(const ShortString& a, const ShortString& b) {
        return a.view() == b.view();
    }
    friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }

  private:
    std::uint8_t len_ = 0;
    // An array of no elements is not allowed, so a capacity of 0 still takes one character.
    char chars_[N == 0 ? 1 : N] = {};
};

inline std::string operator+(std::string_view a, std::string_view b) {
    std::string s(a);
    s += b;
    return s;
}

} // namespace velkor
