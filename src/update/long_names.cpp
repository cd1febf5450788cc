// Long host names shown as description lines, for the descriptions that hold them.
#include "update/long_names.h"

#include <algorithm>
#include <string>

#include "catalog/catalog.h"
#include "platform/cp437.h"

namespace velkor {

constexpr std::size_t LongestDescription = 255;

DescLine* longNameDescription(std::string_view utf8) {
    std::string text = utf8ToCp437Shown(utf8);
    text.resize(std::min(text.size(), LongestDescription));
    DescLine* first = nullptr;
    DescLine** link = &first;
    for (std::size_t from = 0; from < text.size(); from += 40) {
        DescLine* line = newDescLine();
        line->text = std::string_view(text).substr(from, 40);
        *link = line;
        link = &line->next;
    }
    return first;
}

} // namespace velkor
