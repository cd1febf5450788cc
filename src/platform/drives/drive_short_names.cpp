// The short names of a directory's long names: stable, and unique within the directory.
#include "platform/drives/drive_short_names.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/cp437.h"

namespace velkor {

namespace {

constexpr std::string_view Forbidden = "\"*+,./:;<=>?[\\]|";

// Looked up for every character of every name a walk lists: a table, not a search.
constexpr std::array<bool, 256> LegalShortChars = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<std::size_t>(c)] =
            c >= 32 && c != 127 && c != ' ' &&
            Forbidden.find(static_cast<char>(c)) == std::string_view::npos;
    return t;
}();

bool legalShortChar(unsigned char c) {
    return LegalShortChars[c];
}

// Upper case in CP437: capitals where the code page has them, else the plain letter.
constexpr std::array<unsigned char, 256> UpperTable = [] {
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
    for (int c = 'a'; c <= 'z'; ++c)
        t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c - 32);
    const unsigned char pairs[][2] = {
        {0x81, 0x9A}, {0x82, 0x90}, {0x83, 'A'}, {0x84, 0x8E}, {0x85, 'A'},
        {0x86, 0x8F}, {0x87, 0x80}, {0x88, 'E'}, {0x89, 'E'},  {0x8A, 'E'},
        {0x8B, 'I'},  {0x8C, 'I'},  {0x8D, 'I'}, {0x91, 0x92}, {0x93, 'O'},
        {0x94, 0x99}, {0x95, 'O'},  {0x96, 'U'}, {0x97, 'U'},  {0x98, 'Y'},
        {0xA0, 'A'},  {0xA1, 'I'},  {0xA2, 'O'}, {0xA3, 'U'},  {0xA4, 0xA5},
    };
    for (const auto& p : pairs)
        t[p[0]] = p[1];
    return t;
}();

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is not valid.
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& cp) {
    auto b = static_cast<unsigned char>(text[i]);
    std::size_t n;
    char32_t min;
    if (b < 0x80) {
        cp = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        n = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4, cp = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + n > text.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// Printable ASCII, the usual name, is its own CP437 text.
bool printableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char ch) {
        auto c = static_cast<unsigned char>(ch);
        return c >= 32 && c < 127;
    });
}

// utf8ToCp437, also telling whether any character had to be replaced.
bool convert(std::string_view text, std::string& out) {
    if (printableAscii(text)) {
        out.assign(text);
        return false;
    }
    out.clear();
    bool lossy = false;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        std::size_t n = decodeUtf8(text, i, cp);
        if (n == 0) {
            out += '_';
            lossy = true;
            ++i;
            continue;
        }
        i += n;
        int c = cp < 32 || cp == 127 ? -1 : cp < 128 ? static_cast<int>(cp) : unicodeToCp437(cp);
        if (c < 0 || (cp >= 128 && c < 128)) {
            out += '_';
            lossy = true;
        } else {
            out += static_cast<char>(c);
        }
    }
    return lossy;
}

// Whether a name of size characters with its one dot at dot (npos: none) has the shape of
// 8.3: a base of 1 to 8 characters, and an extension of 1 to 3 after a dot.
bool shapeIs83(std::size_t size, std::size_t dot) {
    const std::size_t base = dot == std::string_view::npos ? size : dot;
    if (base == 0 || base > 8)
        return false;
    return dot == std::string_view::npos || (size - dot - 1 >= 1 && size - dot - 1 <= 3);
}

// A valid 8.3 name as the host spells it (converted to CP437 without loss).
bool isValid83(std::string_view s) {
    if (s.size() > 12)
        return false; // more than 8, a dot and 3: a long name is not searched
    std::size_t dot = s.find('.');
    if (!shapeIs83(s.size(), dot) ||
        (dot != std::string_view::npos && s.find('.', dot + 1) != std::string_view::npos))
        return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (i != dot && !legalShortChar(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

// The name in CP437: itself when it is printable ASCII (not copied), else converted into
// buffer; lossy tells whether a character had to be replaced.
std::string_view cp437Name(std::string_view name, std::string& buffer, bool& lossy) {
    lossy = false;
    if (printableAscii(name))
        return name;
    lossy = convert(name, buffer);
    return buffer;
}

// What the table of capitals keeps, so that a name's basis may be taken before its case is
// raised: it makes no blank, dot or character DOS forbids, and raises no such character.
static_assert([] {
    for (std::size_t c = 0; c < 256; ++c) {
        const unsigned char u = UpperTable[c];
        if (LegalShortChars[u] != LegalShortChars[c] || (u == ' ') != (c == ' ') ||
            (u == '.') != (c == '.'))
            return false;
    }
    return true;
}());

// A valid 8.3 name (at most 12 characters) in upper case: the name itself when it is in
// upper case already, the usual case, else raised into buffer. The usual case is neither
// copied nor written byte by byte just before the table's hash reads it 8 bytes at a time,
// which stalls the read until the bytes are stored.
std::string_view upperShortName(std::string_view s, ShortString<12>& buffer) {
    const auto raised = [](char c) {
        return static_cast<char>(UpperTable[static_cast<unsigned char>(c)]);
    };
    if (std::all_of(s.begin(), s.end(), [&](char c) { return raised(c) == c; }))
        return s;
    buffer = s;
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = raised(buffer[i]);
    return buffer.view();
}

// The usual name in one pass: printable ASCII, a valid 8.3 name, raised into upper. False
// for any other, which the general way takes: what it gives such a name is what this gives.
bool plainShortName(std::string_view s, ShortString<12>& upper) {
    if (s.empty() || s.size() > 12)
        return false;
    char raised[12];
    std::size_t dot = std::string_view::npos;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '.') {
            if (dot != std::string_view::npos)
                return false;
            dot = i;
        } else if (c >= 127 || !legalShortChar(c)) {
            return false;
        }
        raised[i] = static_cast<char>(UpperTable[c]);
    }
    if (!shapeIs83(s.size(), dot))
        return false;
    upper = std::string_view(raised, s.size());
    return true;
}

// The basis of a generated name, in upper case: the first 4 characters of the base without
// blanks and dots (all that a generated name keeps of it), and the extension.
struct Basis {
    ShortString<4> base;
    ShortString<3> ext;
};

char basisChar(unsigned char c) {
    return legalShortChar(c) ? static_cast<char>(UpperTable[c]) : '_';
}

Basis basisOf(std::string_view s) {
    char base[4], ext[3];
    std::size_t baseLength = 0, extLength = 0;
    std::size_t start = 0;
    while (start < s.size() && (s[start] == '.' || s[start] == ' '))
        ++start;
    std::size_t dot = s.rfind('.');
    std::size_t end = dot == std::string_view::npos || dot < start ? s.size() : dot;
    for (std::size_t i = start; i < end && baseLength < 4; ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c == ' ' || c == '.')
            continue;
        base[baseLength++] = basisChar(c);
    }
    for (std::size_t i = end + 1; i < s.size() && end < s.size() && extLength < 3; ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c == ' ')
            continue;
        ext[extLength++] = basisChar(c);
    }
    if (baseLength == 0)
        base[baseLength++] = '_';
    return {std::string_view(base, baseLength), std::string_view(ext, extLength)};
}

std::uint32_t fnv1a(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (char c : s)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Texts of up to 12 characters, each with a number: open addressing over reused slots,
// doubled when half full.
class NameTable {
  public:
    void reset(std::size_t names) {
        std::size_t cap = 16;
        while (cap < names * 2 + 2)
            cap *= 2;
        slots_.assign(cap, Slot{});
        mask_ = cap - 1;
        used_ = 0;
    }
    // The number kept for name; added with 0 (and fresh true) when it was not there.
    unsigned& at(std::string_view name, bool& fresh) {
        if (2 * (used_ + 1) > slots_.size())
            grow();
        Slot& s = slots_[find(name)];
        fresh = s.len == 0;
        if (fresh) {
            s.len = static_cast<std::uint8_t>(name.size());
            std::memcpy(s.chars, name.data(), name.size());
            ++used_;
        }
        return s.value;
    }
    // Adds the name; false when it was there already.
    bool insert(std::string_view name) {
        bool fresh = false;
        at(name, fresh);
        return fresh;
    }

  private:
    struct Slot {
        std::uint8_t len = 0;
        char chars[12] = {};
        unsigned value = 0;
    };
    // The slot a name's probing starts from decides no name, so the hash need not be FNV's
    // byte by byte: two loads that cover the name between them, mixed so that every byte
    // reaches the low bits the mask keeps (names that differ only in a number's last digits
    // would otherwise fill neighbouring slots and make long runs to probe).
    std::size_t slotOf(std::string_view name) const {
        const char* p = name.data();
        const std::size_t n = name.size();
        std::uint64_t front = 0, back = 0;
        if (n >= 8) {
            std::memcpy(&front, p, 8);
            std::memcpy(&back, p + n - 8, 8);
        } else if (n >= 4) {
            std::memcpy(&front, p, 4);
            std::memcpy(&back, p + n - 4, 4);
        } else if (n > 0) {
            front = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) << 8 |
                    static_cast<unsigned char>(p[n - 1]) << 16;
        }
        std::uint64_t h = (front * 0x9E3779B97F4A7C15ull) ^ (back * 0xC2B2AE3D27D4EB4Full) ^ n;
        h ^= h >> 32;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
        return static_cast<std::size_t>(h) & mask_;
    }
    std::size_t find(std::string_view name) const {
        for (std::size_t i = slotOf(name);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.len == 0 || std::string_view(s.chars, s.len) == name)
                return i;
        }
    }
    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        mask_ = slots_.size() - 1;
        for (const Slot& s : old)
            if (s.len != 0)
                slots_[find(std::string_view(s.chars, s.len))] = s;
    }
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t used_ = 0;
};

const char hexDigits[] = "0123456789ABCDEF";

unsigned lowestWithDigits(std::size_t digits) {
    unsigned n = 1;
    for (std::size_t d = 1; d < digits; ++d)
        n *= 10;
    return n;
}

// Up to 4 characters of the basis, 2 hex digits of a hash of the whole long name, "~1": a
// name that stays when other names come and go. A collision takes "~2" and so on; a longer
// number shortens the front so that the base keeps to 8 characters.
// A short name being put together, without allocating: at most 8 + 1 + 3 characters.
class ShortText {
  public:
    ShortText& add(std::string_view s) {
        std::memcpy(chars_ + length_, s.data(), s.size());
        length_ += s.size();
        return *this;
    }
    ShortText& add(char c, std::size_t count = 1) {
        std::memset(chars_ + length_, c, count);
        length_ += count;
        return *this;
    }
    ShortText& addNumber(unsigned n) {
        length_ = static_cast<std::size_t>(
            std::to_chars(chars_ + length_, chars_ + sizeof chars_, n).ptr - chars_);
        return *this;
    }
    ShortText& addExtension(std::string_view ext) {
        return ext.empty() ? *this : add('.').add(ext);
    }
    std::string_view view() const { return {chars_, length_}; }

  private:
    char chars_[24];
    std::size_t length_ = 0;
};

ShortString<12> generatedName(std::string_view longName, std::string_view base,
                              std::string_view ext, NameTable& taken, NameTable& numbers) {
    std::uint32_t h = fnv1a(longName);
    auto h8 = static_cast<std::uint8_t>(h ^ (h >> 8) ^ (h >> 16) ^ (h >> 24));
    ShortText front;
    front.add(base.substr(0, 4)).add(hexDigits[h8 >> 4]).add(hexDigits[h8 & 15]);
    // The numbers of a front are tried once, not again for every name that shares it: a
    // directory's names are only ever added, so a number found taken stays taken. The
    // lowest number not yet tried is kept under the name with "#" for each digit
    // ("FILE~###.DAT"); a front's own key ("FILE3A~.DAT") holds the width its names have
    // come to. Seven digits leave no room for the front: ten million names of one extension
    // in one folder share the last one.
    bool fresh = false;
    ShortText frontKey = front;
    frontKey.add('~').addExtension(ext);
    const std::size_t start = std::max(1u, numbers.at(frontKey.view(), fresh));
    ShortText name;
    for (std::size_t digits = start; digits <= 7; ++digits) {
        std::string_view cut = front.view().substr(0, 7 - digits);
        ShortText key;
        key.add(cut).add('~').add('#', digits).addExtension(ext);
        // No other key is added while the reference is in use.
        unsigned& next = numbers.at(key.view(), fresh);
        next = std::max(next, lowestWithDigits(digits));
        while (next < lowestWithDigits(digits + 1)) {
            name = ShortText();
            name.add(cut).add('~').addNumber(next++).addExtension(ext);
            if (taken.insert(name.view())) {
                if (digits != start)
                    numbers.at(frontKey.view(), fresh) = static_cast<unsigned>(digits);
                return name.view();
            }
        }
    }
    return name.view();
}

} // namespace

char upperCp437(char c) {
    return static_cast<char>(UpperTable[static_cast<unsigned char>(c)]);
}

std::string upperCp437Text(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        c = upperCp437(c);
    return s;
}

void utf8ToCp437(std::string_view text, std::string& out) {
    convert(text, out);
}

namespace {

// The short names given in the order of `order`; false as soon as a name is not its own
// first choice (an 8.3 name taken, or a "~1" name taken), when the order starts to matter.
bool giveShortNames(const std::vector<std::string_view>& longNames,
                    const std::vector<std::uint32_t>& order, bool stopAtCollision,
                    std::vector<ShortString<12>>& shortNames) {
    // The basis of each name that needs one, taken while its text is at hand: the names
    // are converted once a pass, and copied only when they are not printable ASCII.
    // Each thread that lists directories has its own.
    static thread_local std::vector<std::uint8_t> needsBasis;
    static thread_local std::vector<Basis> bases;
    static thread_local NameTable taken;
    static thread_local NameTable numbers;
    static thread_local std::string converted;

    const std::size_t n = longNames.size();
    shortNames.assign(n, ShortString<12>());
    needsBasis.assign(n, 0);
    bases.resize(n);
    taken.reset(n);
    numbers.reset(0); // a few keys per front: kept small, and so in the cache
    for (std::uint32_t i : order) {
        // The usual name in one pass; any other converted, checked and raised in turn.
        ShortString<12> raised;
        std::string_view text = longNames[i], upper;
        bool valid = plainShortName(text, raised);
        if (valid) {
            upper = raised.view();
        } else {
            bool lossy = false;
            text = cp437Name(longNames[i], converted, lossy);
            valid = !lossy && isValid83(text);
            if (valid)
                upper = upperShortName(text, raised);
        }
        if (valid) {
            if (taken.insert(upper)) {
                shortNames[i] = upper;
                continue;
            }
            if (stopAtCollision)
                return false;
        }
        // Not an 8.3 name, or one that differs from another only in case.
        needsBasis[i] = 1;
        bases[i] = basisOf(text);
    }
    for (std::uint32_t i : order) {
        if (!needsBasis[i])
            continue;
        const std::string_view extension = bases[i].ext.view();
        const ShortString<12> name =
            generatedName(longNames[i], bases[i].base.view(), extension, taken, numbers);
        const std::size_t baseEnd =
            extension.empty() ? name.size() : name.size() - extension.size() - 1;
        if (stopAtCollision && name.view().substr(baseEnd - 2, 2) != "~1")
            return false;
        shortNames[i] = name;
    }
    return true;
}

} // namespace

void makeShortNames(const std::vector<std::string_view>& longNames,
                    std::vector<ShortString<12>>& shortNames) {
    static thread_local std::vector<std::uint32_t> order;
    const std::size_t n = longNames.size();
    order.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = static_cast<std::uint32_t>(i);
    // When every name gets its first choice, the order they are given in changes nothing;
    // only then is the sorting left out.
    if (giveShortNames(longNames, order, true, shortNames))
        return;
    // Byte order of the long names decides who keeps a name and who gets which number.
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return longNames[a] < longNames[b]; });
    giveShortNames(longNames, order, false, shortNames);
}

} // namespace velkor
