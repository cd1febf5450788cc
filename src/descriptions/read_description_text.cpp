// A record's description text cut into description lines, and the step to the next record.
#include "descriptions/read_description_text.h"

#include <algorithm>
#include <string_view>

#include "catalog/record_pool.h"
#include "descriptions/description_run.h"

namespace velkor {

DescLine* readDescriptionText(DescriptionReader& file) {
    file.seek(file.position + static_cast<std::int64_t>(RecordInfoWidth));
    char bytes[255];
    std::size_t got = file.read(bytes, sizeof bytes);
    std::string_view text(bytes, got);
    // The record ends at its line feed, so a text without CR stops there too.
    text = text.substr(0, std::min(text.find('\r'), text.find('\n')));
    DescLine* first = nullptr;
    DescLine** link = &first;
    do {
        DescLine* line = newDescLine();
        line->text = text.substr(0, 40);
        text.remove_prefix(std::min<std::size_t>(40, text.size()));
        *link = line;
        link = &line->next;
    } while (!text.empty());
    return first;
}

bool skipRecord(DescriptionReader& file) {
    file.seek(file.position + static_cast<std::int64_t>(RecordInfoWidth));
    return file.skipPastLineFeed();
}

} // namespace velkor
