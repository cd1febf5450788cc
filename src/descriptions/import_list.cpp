// The records made from a list of file names and descriptions.
#include "descriptions/import_list.h"

#include <cctype>

#include "base/text.h"

namespace velkor {

namespace {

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

// Characters a DOS file name may hold, besides letters and digits.
bool allowedInName(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 128 || std::isalnum(u))
        return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// The 11 name bytes of a DOS name (base up to 8, extension up to 3); empty when it is not one.
std::string recordNameFromListName(std::string_view name) {
    std::size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || extension.size() > 3 ||
        extension.find('.') != std::string_view::npos)
        return {};
    std::string result = fitted(base, 8) + fitted(extension, 3);
    for (char& c : result) {
        if (c == ' ')
            continue;
        if (!allowedInName(c))
            return {};
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

struct Entry {
    std::string name;
    std::string text;
};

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
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (trimmedBlanks(line).empty())
            continue;
        if (isBlank(line.front()) || line.front() == '|') {
            std::string_view more = trimmedBlanks(line);
            while (!more.empty() && more.front() == '|')
                more = trimmedBlanks(more.substr(1));
            if (skipping)
                continue;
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
        std::string name = recordNameFromListName(line.substr(0, end));
        std::string_view text = trimmedBlanks(line.substr(end));
        if (name.empty() || text.empty()) {
            result.rejectedLines.push_back(lineNumber);
            skipping = true;
            continue;
        }
        skipping = false;
        entries.push_back({name, std::string(text)});
    }
    std::string date = fitted(yymmdd, 6);
    for (const Entry& e : entries)
        result.records += e.name + blanks(6) + date + e.text + "\r\n";
    result.recordCount = static_cast<int>(entries.size());
    return result;
}

} // namespace velkor
