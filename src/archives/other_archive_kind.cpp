// Which host names are archives of today, and the kind of their members.
#include <array>
#include <cstdint>
#include <string_view>

#include "archives/other_archive.h"

namespace velkor {

namespace {

struct Extension {
    std::string_view text; // lower case
    MemberKind kind;
};

// Longer extensions first is not needed: no extension here ends another of another kind.
constexpr std::array<Extension, 20> extensions{{
    {".tar", TarMember},          {".tar.gz", TarMember},       {".tgz", TarMember},
    {".tar.bz2", TarMember},      {".tbz", TarMember},          {".tbz2", TarMember},
    {".tar.xz", TarMember},       {".txz", TarMember},          {".tar.zst", TarMember},
    {".tzst", TarMember},         {".tar.lz", TarMember},       {".tar.lzma", TarMember},
    {".tar.z", TarMember},        {".taz", TarMember},          {".7z", SevenZipMember},
    {".rar", RarMember},          {".cab", CabMember},          {".cpio", OtherArchiveMember},
    {".iso", OtherArchiveMember}, {".xar", OtherArchiveMember},
}};

// Extensions are ASCII: a host name is lowered byte by byte, whatever the locale's letters.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool endsWithLowered(std::string_view name, std::string_view lowerText) {
    if (lowerText.size() > name.size())
        return false;
    const std::size_t from = name.size() - lowerText.size();
    for (std::size_t k = lowerText.size(); k-- > 0;) // from the end: names differ there most
        if (lowerAscii(name[from + k]) != lowerText[k])
            return false;
    return true;
}

// For each last byte in lower case, the extensions that end in it, in table order: asked
// for every file a walk lists, and most names end in none of them, or in one or two.
struct EndingIn {
    std::uint8_t count = 0;
    std::array<std::uint8_t, extensions.size()> of{};
};
constexpr std::array<EndingIn, 256> endingIn = [] {
    std::array<EndingIn, 256> table{};
    for (std::size_t k = 0; k < extensions.size(); ++k) {
        EndingIn& e = table[static_cast<unsigned char>(extensions[k].text.back())];
        e.of[e.count++] = static_cast<std::uint8_t>(k);
    }
    return table;
}();

} // namespace

MemberKind otherArchiveKind(std::string_view hostName) {
    if (hostName.empty())
        return NotMember;
    const EndingIn& candidates = endingIn[static_cast<unsigned char>(lowerAscii(hostName.back()))];
    for (std::size_t i = 0; i < candidates.count; ++i) {
        const Extension& e = extensions[candidates.of[i]];
        if (endsWithLowered(hostName, e.text))
            return e.kind;
    }
    return NotMember;
}

} // namespace velkor
