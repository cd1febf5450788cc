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

// The most of a name's end an extension covers: ".tar.lzma".
constexpr std::size_t LongestExtension = 9;
static_assert(std::all_of(extensions.begin(), extensions.end(),
                          [](const Extension& e) { return e.text.size() <= LongestExtension; }));

// A host name's end in lower case, lowered from its last byte only as far as a comparison
// reaches: asked for every file a walk lists, and most names differ from every extension in
// their last byte or two.
class LowerEnd {
  public:
    explicit LowerEnd(std::string_view name) : name_(name) {}
    bool endsWith(std::string_view lowerText) {
        if (lowerText.size() > name_.size())
            return false;
        for (std::size_t k = 0; k < lowerText.size(); ++k)
            if (fromEnd(k) != lowerText[lowerText.size() - 1 - k])
                return false;
        return true;
    }

  private:
    // The byte k places before the last one (0: the last), lowered.
    char fromEnd(std::size_t k) {
        for (; lowered_ <= k; ++lowered_) {
            auto c = static_cast<unsigned char>(name_[name_.size() - 1 - lowered_]);
            chars_[lowered_] = static_cast<char>(std::tolower(c));
        }
        return chars_[k];
    }
    std::string_view name_;
    std::array<char, LongestExtension> chars_{};
    std::size_t lowered_ = 0;
};

// The last bytes the extensions end in: most names end in none of them, and are told so
// with one look.
constexpr std::array<bool, 256> lastBytes = [] {
    std::array<bool, 256> is{};
    for (const Extension& e : extensions)
        is[static_cast<unsigned char>(e.text.back())] = true;
    return is;
}();

} // namespace

MemberKind otherArchiveKind(std::string_view hostName) {
    if (hostName.empty() || !lastBytes[static_cast<unsigned char>(
                                std::tolower(static_cast<unsigned char>(hostName.back())))])
        return NotMember;
    LowerEnd end(hostName);
    for (const Extension& e : extensions)
        if (end.endsWith(e.text))
            return e.kind;
    return NotMember;
}

} // namespace velkor
