// Extension records of the catalogue file: writing them in hexadecimal, reading them back
// and handing each to what it belongs to.
#include "catalog/extension_records.h"

#include <cstdint>
#include <cstring>

#include "catalog/long_name_store.h"

namespace velkor {

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

// The value of each byte as a lowercase hexadecimal digit, -1 for every other byte.
struct HexValues {
    signed char of[256];
    constexpr HexValues() : of() {
        for (int b = 0; b < 256; ++b)
            of[b] = -1;
        for (int d = 0; d < 16; ++d)
            of[static_cast<unsigned char>(HexDigits[d])] = static_cast<signed char>(d);
    }
};
constexpr HexValues Hex;

bool isKindLetter(std::uint8_t b) {
    return b >= 'a' && b <= 'z' && b != ExtensionTag; // an "x" begins the next record
}

// The long name of the entry or subdirectory, when it has one the catalogue name does not
// already give.
void putLongName(CatalogOutput& out, std::string_view name, std::string_view catalogueName) {
    if (!name.empty() && !sameNameInAnotherCase(name, catalogueName))
        putExtension(out, LongNameKind, name);
}

// A 64-bit figure as its 8 bytes, least significant first.
void putBytes64(CatalogOutput& out, char kind, std::int64_t value) {
    char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<char>(static_cast<std::uint64_t>(value) >> (8 * i) & 0xFF);
    putExtension(out, kind, std::string_view(bytes, 8));
}

// The figure of an 8-byte payload; false for any other length or a figure no size can be.
bool bytes64(std::string_view payload, std::int64_t& value) {
    if (payload.size() != 8)
        return false;
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(payload[static_cast<std::size_t>(i)]);
    if (v > static_cast<std::uint64_t>(INT64_MAX))
        return false;
    value = static_cast<std::int64_t>(v);
    return true;
}

// An identity is printable ASCII and fits the volume's field.
bool isIdentityText(std::string_view text) {
    if (text.empty() || text.size() > VolumeRec{}.diskIdentity.capacity)
        return false;
    for (char c : text)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

void applyVolumeExtension(char kind, std::string_view payload, VolumeRec& volume) {
    std::int64_t value = 0;
    if (kind == IdentityKind && isIdentityText(payload))
        volume.diskIdentity = payload;
    // As for sizes, a figure counts only where its field says it did not fit.
    else if (kind == UsedKind && volume.usedBytes == LargestSize && bytes64(payload, value))
        volume.wideUsedBytes = value;
    else if (kind == FreeKind && volume.freeBytes == LargestSize && bytes64(payload, value))
        volume.wideFreeBytes = value;
}

} // namespace

void putExtension(CatalogOutput& out, char kind, std::string_view payload) {
    if (payload.size() > ExtensionPayloadMax)
        payload = payload.substr(0, ExtensionPayloadMax);
    const std::size_t n = 3 + 2 * payload.size();
    unsigned char* p = out.room(n);
    *p++ = static_cast<unsigned char>(ExtensionTag);
    *p++ = static_cast<unsigned char>(kind);
    for (unsigned char c : payload) {
        p[0] = static_cast<unsigned char>(HexDigits[c >> 4]);
        p[1] = static_cast<unsigned char>(HexDigits[c & 15]);
        p += 2;
    }
    *p = '.';
    out.used += n;
}

void putVolumeExtensions(CatalogOutput& out, const VolumeRec& volume) {
    const std::int64_t used = usedSpace(volume);
    const std::int64_t free = freeSpace(volume);
    if (used > LargestSize || free > LargestSize) {
        putBytes64(out, UsedKind, used);
        putBytes64(out, FreeKind, free);
    }
    if (!volume.diskIdentity.empty())
        putExtension(out, IdentityKind, volume.diskIdentity.view());
}

void putSubdirExtensions(CatalogOutput& out, const SubdirRec& subdir) {
    if (longNameCount() == 0)
        return;
    std::string_view name = longName(subdir);
    if (!name.empty())
        putLongName(out, name, catalogName(subdir));
}

void putEntryExtensions(CatalogOutput& out, const FileRec& entry) {
    if (longNameCount() != 0)
        putLongName(out, longName(entry), catalogName(entry));
    if (entry.size == LargestSize && wideFileSizeCount() != 0) {
        if (const std::int64_t size = fileSize(entry); size > LargestSize)
            putBytes64(out, SizeKind, size);
    }
}

namespace {

// The usual record, whole in the buffer and sound: decoded in one pass over its digits.
// False when it is not, to be read digit by digit.
bool readBufferedExtension(CatalogInput& in, std::uint8_t kind, const ExtensionOwner& owner,
                           unsigned char* payload) {
    const unsigned char* digits = in.buffer + in.next;
    const std::size_t left = in.filled - in.next;
    const auto* dot = static_cast<const unsigned char*>(std::memchr(digits, '.', left));
    if (!dot)
        return false;
    const std::size_t n = static_cast<std::size_t>(dot - digits);
    if (n % 2 != 0 || n / 2 > ExtensionPayloadMax)
        return false;
    int bad = 0;
    for (std::size_t i = 0; i < n; i += 2) {
        const int high = Hex.of[digits[i]];
        const int low = Hex.of[digits[i + 1]];
        bad |= high | low;
        payload[i / 2] = static_cast<unsigned char>(high << 4 | low);
    }
    if (bad < 0)
        return false;
    in.next += n + 1;
    applyExtension(static_cast<char>(kind),
                   std::string_view(reinterpret_cast<const char*>(payload), n / 2), owner);
    return true;
}

} // namespace

ExtensionRead readExtension(CatalogInput& in, const ExtensionOwner& owner) {
    static unsigned char payload[ExtensionPayloadMax];
    if (!in.ensure(1))
        return ExtensionRead::CutShort;
    const std::uint8_t kind = in.buffer[in.next];
    if (!isKindLetter(kind))
        return ExtensionRead::Damaged; // the byte is read again as what it is
    ++in.next;
    if (readBufferedExtension(in, kind, owner, payload))
        return ExtensionRead::Whole;
    std::size_t n = 0;
    int high = -1; // the first digit of a pair, until its second comes
    for (;;) {
        if (in.next == in.filled && !in.refill())
            return ExtensionRead::CutShort;
        const std::uint8_t b = in.buffer[in.next];
        const int digit = Hex.of[b];
        if (digit < 0) {
            if (b != '.')
                return ExtensionRead::Damaged; // the byte is read again, as a tag or not
            ++in.next;
            if (high < 0)
                applyExtension(static_cast<char>(kind),
                               std::string_view(reinterpret_cast<const char*>(payload), n), owner);
            return high < 0 ? ExtensionRead::Whole : ExtensionRead::Damaged;
        }
        ++in.next;
        if (high < 0) {
            high = digit;
            continue;
        }
        if (n == ExtensionPayloadMax)
            return ExtensionRead::Damaged; // too long for any kind; its digits are no tags
        payload[n++] = static_cast<unsigned char>(high << 4 | digit);
        high = -1;
    }
}

void applyExtension(char kind, std::string_view payload, const ExtensionOwner& owner) {
    switch (kind) {
    case SizeKind:
        // Taken only where the field says the size did not fit: a file whose F record was
        // changed by a tool that knows only the six records keeps what that record says.
        if (std::int64_t size = 0; owner.entry && owner.entry->size == LargestSize &&
                                   bytes64(payload, size) && size > LargestSize)
            setFileSize(*owner.entry, size);
        return;
    case UsedKind:
    case FreeKind:
    case IdentityKind:
        if (owner.volume)
            applyVolumeExtension(kind, payload, *owner.volume);
        return;
    case LongNameKind:
        if (payload.size() > LongNameMaxBytes)
            return;
        if (owner.entry)
            setLongName(*owner.entry, payload);
        else if (owner.subdir)
            setLongName(*owner.subdir, payload);
        return;
    default:
        return; // a kind of a later version: skipped
    }
}

} // namespace velkor
