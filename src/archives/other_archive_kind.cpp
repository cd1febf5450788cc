// Which host names are archives of today, and the kind of their members.
#include <algorithm>
#include <array>
#include <cctype>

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

bool endsCaseBlind(std::string_view name, std::string_view lowerEnd) {
    if (name.size() < lowerEnd.size())
        return false;
    return std::equal(
        lowerEnd.begin(), lowerEnd.end(), name.end() - lowerEnd.size(),
        [](char e, char c) { return e == std::tolower(static_cast<unsigned char>(c)); });
}

} // namespace

MemberKind otherArchiveKind(std::string_view hostName) {
    for (const Extension& e : extensions)
        if (endsCaseBlind(hostName, e.text))
            return e.kind;
    return NotMember;
}

} // namespace velkor
