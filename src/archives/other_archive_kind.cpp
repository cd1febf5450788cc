// Which host names are archives of today, and the kind of their members.
#include <algorithm>
#include <array>
#include <cctype>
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

// The most of a name's end an extension covers (".tar.lzma"), and the furthest its last dot
// is from that end (".cpio", ".lzma", ".tbz2", ".tzst").
constexpr std::size_t LongestExtension = 9;
constexpr std::size_t LongestLastPart = 5;
static_assert(std::all_of(extensions.begin(), extensions.end(), [](const Extension& e) {
    return e.text.size() <= LongestExtension &&
           e.text.size() - e.text.rfind('.') <= LongestLastPart;
}));

// From the end, where names and extensions differ first, so that most tries stop at the
// first byte without a call of memcmp.
bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && std::equal(end.rbegin(), end.rend(), text.rbegin());
}

} // namespace

// Asked for every file a walk lists: the tail is lower-cased once, and a name whose last dot
// is too far from the end (or that has none) is no archive without any comparing.
MemberKind otherArchiveKind(std::string_view hostName) {
    const std::size_t n = std::min(hostName.size(), LongestExtension);
    const std::string_view tail = hostName.substr(hostName.size() - n);
    if (tail.find('.', n > LongestLastPart ? n - LongestLastPart : 0) == std::string_view::npos)
        return NotMember;
    std::array<char, LongestExtension> lower{};
    std::transform(tail.begin(), tail.end(), lower.begin(), [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    const std::string_view lowerTail(lower.data(), n);
    for (const Extension& e : extensions)
        if (endsWith(lowerTail, e.text))
            return e.kind;
    return NotMember;
}

} // namespace velkor
