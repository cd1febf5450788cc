// The records made from a list of file names and descriptions.
#include "descriptions/import_list.h"

#include <unordered_map>

#include "base/short_string.h"
#include "base/text.h"
#include "platform/drives/drive_short_names.h"

namespace velkor {

namespace {

// Two passes turn the list into records. The first cuts it into lines and gathers entries, with
// continuation lines growing the text of the latest one. Short names are then made for all
// distinct names together, because one name's short form can depend on the others. The second pass
// writes a record for the first entry of each short name and notes the repeats.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmedBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The 11 name bytes of a record for a short name as the drive listing gives it.
std::string recordName(std::string_view shortName) {
    // Splits at the first dot, so "README.TXT" becomes "README  TXT"; without a dot, substr takes
    // the whole name and the extension is all blanks.
    std::size_t dot = shortName.find('.');
    std::string_view extension = dot == std::string_view::npos ? "" : shortName.substr(dot + 1);
    return fitted(shortName.substr(0, dot), 8) + fitted(extension, 3);
}

// The name is a view into the caller's list and is valid only as long as that is; the text is a
// copy because continuations are appended to it.
struct Entry {
    std::string_view name; // as the list has it
    std::string text;
};

// The short names of the entries, each name once (in any case) as in one folder; index for
// index with entries.
std::vector<std::string> shortNamesOf(const std::vector<Entry>& entries) {
    std::vector<std::string> keys(entries.size());
    std::unordered_map<std::string, std::size_t> firstOf;
    std::vector<std::string_view> distinct;
    std::vector<std::size_t> slot(entries.size());
    std::string cp437;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        utf8ToCp437(entries[i].name, cp437);
        // The size of distinct is the index this name gets if it is new. For A.TXT, B.TXT, a.txt
        // the slots are 0, 1, 0, so the third entry shares the first one's short name.
        auto [at, added] = firstOf.try_emplace(upperCp437Text(cp437), distinct.size());
        if (added)
            distinct.push_back(entries[i].name);
        slot[i] = at->second;
    }
    std::vector<ShortString<12>> shorts;
    makeShortNames(distinct, shorts);
    for (std::size_t i = 0; i < entries.size(); ++i)
        keys[i] = shorts[slot[i]].str();
    return keys;
}

} // namespace

ImportedList importFileList(std::string_view list, std::string_view yymmdd) {
    ImportedList result;
    std::vector<Entry> entries;
    bool skipping = false; // the continuations of a rejected line go with it
    int lineNumber = 0;
    while (!list.empty()) {
        std::size_t lf = list.find('\n');
        std::string_view line = list.substr(0, lf);
        list.remove_prefix(lf == std::string_view::npos ? list.size() : lf + 1);
        // Counted before blank lines are skipped, so rejected numbers match the lines of the list.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (trimmedBlanks(line).empty())
            continue;
        if (isBlank(line.front()) || line.front() == '|') {
            std::string_view more = trimmedBlanks(line);
            // Repeated bars go too: "| | more" continues with "more".
            while (!more.empty() && more.front() == '|')
                more = trimmedBlanks(more.substr(1));
            if (skipping)
                continue;
            // skipping stays false here, so each continuation before the first entry is listed by
            // itself.
            if (entries.empty()) {
                result.rejectedLines.push_back(lineNumber);
                continue;
            }
            if (!more.empty()) {
                std::string& text = entries.back().text;
                if (!text.empty())
                    text += ' ';
                text += more;
            }
            continue;
        }
        std::size_t end = 0;
        while (end < line.size() && !isBlank(line[end]))
            ++end;
        std::string_view text = trimmedBlanks(line.substr(end));
        if (text.empty()) {
            result.rejectedLines.push_back(lineNumber);
            // Without this, the continuations of the rejected line would be added to the entry
            // before it.
            skipping = true;
            continue;
        }
        skipping = false;
        entries.push_back({line.substr(0, end), std::string(text)});
    }
    std::vector<std::string> shortNames = shortNamesOf(entries);
    std::string date = fitted(yymmdd, 6);
    std::unordered_map<std::string, int> given;
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (++given[shortNames[i]] > 1) {
            // Only the second occurrence is listed; a third raises the count to 3 and is just
            // dropped.
            if (given[shortNames[i]] == 2)
                result.repeatedNames.push_back(shortNames[i]);
            continue;
        }
        utf8ToCp437(entries[i].text, text);
        result.records += recordName(shortNames[i]) + blanks(6) + date + text + "\r\n";
        ++result.recordCount;
    }
    return result;
}

} // namespace velkor
