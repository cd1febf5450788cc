// Long host names shown as description lines, for the descriptions that hold them.
#include "update/long_names.h"

#include <algorithm>
#include <string>

#include "catalog/catalog.h"
#include "catalog/long_name_store.h"
#include "platform/cp437.h"
#include "update/subdir_index.h"

namespace velkor {

constexpr std::size_t LongestDescription = 255;

DescLine* longNameDescription(std::string_view utf8) {
    std::string text = utf8ToCp437Shown(utf8);
    // The cut comes after the conversion, so it counts code page characters, not UTF-8 bytes; 255
    // of them make six lines of 40 and one of 15.
    text.resize(std::min(text.size(), LongestDescription));
    DescLine* first = nullptr;
    // Points at the pointer the next line goes into, first the head and then each next, so an
    // empty name returns null.
    DescLine** link = &first;
    for (std::size_t from = 0; from < text.size(); from += 40) {
        DescLine* line = newDescLine();
        line->text = std::string_view(text).substr(from, 40);
        *link = line;
        link = &line->next;
    }
    return first;
}

std::string longPathShown(const std::string& path, SubdirIndex& subdirs,
                          const LongNames& longNames) {
    std::string shown = "\\";
    for (std::size_t from = 1; from < path.size();) {
        std::size_t end = path.find('\\', from);
        if (end == std::string::npos)
            end = path.size();
        // Keeps the closing backslash, as the lookups go by whole directory paths: "\A\B\" gives
        // "\A\" and then "\A\B\".
        const std::string prefix = path.substr(0, end + 1);
        std::string_view name;
        // The scan's name goes before the stored one, which stays the old one until the directory
        // is merged.
        if (auto it = longNames.subdirs.find(prefix); it != longNames.subdirs.end())
            name = it->second;
        else if (const SubdirRec* subdir = findSubdirByPath(subdirs, prefix))
            name = longName(*subdir);
        shown += name.empty() ? path.substr(from, end - from) : utf8ToCp437Shown(name);
        shown += '\\';
        from = end + 1;
    }
    return shown;
}

} // namespace velkor
