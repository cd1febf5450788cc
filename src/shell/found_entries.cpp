// Writing found entries as tab-separated lines, JSON Lines or CSV.
#include "shell/found_entries.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "base/text.h"
#include "catalog/long_name_store.h"
#include "catalog/record_operations.h"
#include "platform/cp437.h"
#include "platform/files/whole_file.h"
#include "shell/command_line_text.h"
#include "ui/dates.h"

namespace velkor {

// Everything a format may give of one entry, its texts as stored (code page 437).
struct FoundEntries::Entry {
    const char* kind = "file";
    std::string_view volume;
    std::string_view path; // the directory's path; a member's is its archive's directory
    std::string_view name;
    std::string_view longName; // UTF-8 (or the bytes the filesystem gave), empty for none
    std::string_view archive;  // a member's archive
    std::string_view volumeId; // the disk's identity, empty when unknown
    bool sized = true;         // a directory has no size nor date
    std::int64_t size = 0;
    PackedDateTime modified;
    std::string description;
    std::vector<std::string> keywords;
};

namespace {

// A description's lines joined, without the blanks that pad its last line.
std::string joinedDescription(const DescLine* line) {
    std::string text;
    for (; line; line = line->next)
        text += line->text.view();
    trimRight(text);
    return text;
}

std::vector<std::string> keywordTexts(const KeywordRec* keyword) {
    std::vector<std::string> texts;
    for (; keyword; keyword = keyword->next)
        texts.emplace_back(trimmedRight(keyword->text.view()));
    return texts;
}

std::string utf8(std::string_view cp437) {
    return cp437ToUtf8(cp437);
}

// ISO 8601 local time, as the packed date keeps it (no zone).
std::string isoDateTime(PackedDateTime d) {
    DateTimeParts p = unpackDateTime(d);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day,
                  p.hour, p.minute, p.second);
    return text;
}

std::string lastComponent(std::string_view path) {
    std::string_view inner = path;
    if (inner.ends_with('\\'))
        inner.remove_suffix(1);
    std::size_t slash = inner.rfind('\\');
    return std::string(slash == std::string_view::npos ? inner : inner.substr(slash + 1));
}

// The text with every byte that is no part of a UTF-8 sequence as U+FFFD, as the JSON
// writer replaces them: a long name holds whatever bytes the filesystem gave.
std::string validUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t n = lead < 0x80                    ? 1
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                        : lead >= 0xE0                 ? 3
                        : lead >= 0xC2                 ? 2
                                                       : 0;
        bool whole = n > 0 && i + n <= text.size();
        for (std::size_t k = 1; whole && k < n; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

// RFC 4180: a field holding a comma, a quote or a line break goes in quotes, its quotes
// doubled.
void appendCsvField(std::string& out, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// DEL and C1 escaped too: JSON allows them raw, but a terminal may act on them.
void appendJsonLine(std::string& out, const std::string& dumped) {
    for (std::size_t i = 0; i < dumped.size(); ++i) {
        auto c = static_cast<unsigned char>(dumped[i]);
        auto nextByte = i + 1 < dumped.size() ? static_cast<unsigned char>(dumped[i + 1]) : 0;
        if (c == 0x7F) {
            out += "\\u007f";
        } else if (c == 0xC2 && nextByte >= 0x80 && nextByte <= 0x9F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", nextByte);
            out += escape;
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '\n';
}

} // namespace

FoundEntries::FoundEntries(EntryFormat format, bool raw) : format_(format), raw_(raw) {}

// The tab-separated lines give neither: they are not gathered for them.
void FoundEntries::describe(Entry& e, const DescLine* description, const KeywordRec* keywords) {
    if (!writesChains())
        return;
    e.description = joinedDescription(description);
    e.keywords = keywordTexts(keywords);
}

void FoundEntries::volume(const VolumeRec& v) {
    Entry e;
    e.kind = "volume";
    e.volume = trimmedRight(v.name.view());
    e.name = e.volume;
    e.volumeId = v.diskIdentity.view();
    e.size = usedSpace(v);
    e.modified = v.lastUpdated;
    describe(e, v.description, v.keywords);
    write(e);
}

void FoundEntries::subdir(const VolumeRec& v, const SubdirRec& s) {
    Entry e;
    e.kind = "directory";
    e.volume = trimmedRight(v.name.view());
    e.path = pathOf(s);
    std::string name = lastComponent(e.path);
    e.name = name;
    e.longName = longName(s);
    e.volumeId = v.diskIdentity.view();
    e.sized = false;
    describe(e, s.description, s.keywords);
    write(e);
}

// The files of one subdirectory come one after the other: its path is made once for them.
const std::string& FoundEntries::pathOf(const SubdirRec& s) {
    std::string_view tail = s.pathTail ? s.pathTail->text.view() : std::string_view();
    if (path_.size() != s.pathHead.size() + tail.size() ||
        std::string_view(path_).substr(0, s.pathHead.size()) != s.pathHead.view() ||
        std::string_view(path_).substr(s.pathHead.size()) != tail)
        path_ = fullPath(s);
    return path_;
}

void FoundEntries::file(const VolumeRec& v, const SubdirRec& s, const FileRec& f) {
    Entry e;
    e.volume = trimmedRight(v.name.view());
    e.path = pathOf(s);
    e.name = trimmedRight(f.name.view());
    e.longName = longName(f);
    e.volumeId = v.diskIdentity.view();
    e.size = fileSize(f);
    e.modified = f.dateTime;
    describe(e, f.description, f.keywords);
    write(e);
}

void FoundEntries::member(const VolumeRec& v, const SubdirRec& s, const FileRec& archive,
                          const FileRec& m) {
    Entry e;
    e.kind = "member";
    e.volume = trimmedRight(v.name.view());
    e.path = pathOf(s);
    e.name = trimmedRight(m.name.view());
    e.longName = longName(m);
    e.archive = trimmedRight(archive.name.view());
    e.volumeId = v.diskIdentity.view();
    e.size = fileSize(m);
    e.modified = m.dateTime;
    describe(e, m.description, m.keywords);
    write(e);
}

void FoundEntries::write(const Entry& e) {
    // The header only above rows, so that finding nothing writes nothing.
    if (format_ == EntryFormat::Csv && count_ == 0)
        buffer_ += "volume,path,name,long_name,size,modified,kind,archive,description,keywords,"
                   "volume_id\r\n";
    switch (format_) {
    case EntryFormat::Tsv:
        writeTsv(e);
        break;
    case EntryFormat::Jsonl:
        writeJson(e);
        break;
    case EntryFormat::Csv:
        writeCsv(e);
        break;
    }
    ++count_;
    if (buffer_.size() >= (std::size_t{1} << 16))
        flush();
}

// Volume, path and name, size, date and time: a member's path runs through its archive,
// a volume's size is its used bytes, a directory has neither size nor date.
void FoundEntries::writeTsv(const Entry& e) {
    // In the locale's encoding, as every output of the command line.
    auto text = [&](std::string_view t) {
        if (raw_) {
            appendCatalogText(buffer_, t);
            return;
        }
        scratch_.clear();
        appendCatalogText(scratch_, t);
        appendWithoutControls(buffer_, scratch_, {}, !commandLineUtf8());
    };
    text(e.volume);
    buffer_ += '\t';
    text(e.path);
    if (!e.archive.empty()) {
        text(e.archive);
        buffer_ += '\\';
    }
    if (std::string_view(e.kind) != "directory" && std::string_view(e.kind) != "volume")
        text(e.name);
    buffer_ += '\t';
    if (e.sized) {
        buffer_ += std::to_string(e.size);
        buffer_ += '\t';
        appendDateAndTime(buffer_, e.modified);
    } else {
        buffer_ += '\t';
    }
    buffer_ += '\n';
}

void FoundEntries::writeJson(const Entry& e) {
    nlohmann::ordered_json j;
    j["volume"] = utf8(e.volume);
    j["path"] = utf8(e.path);
    j["name"] = utf8(e.name);
    if (!e.longName.empty())
        j["long_name"] = std::string(e.longName);
    if (e.sized) {
        j["size"] = e.size;
        j["modified"] = isoDateTime(e.modified);
    } else {
        j["size"] = nullptr;
        j["modified"] = nullptr;
    }
    j["kind"] = e.kind;
    if (!e.archive.empty())
        j["archive"] = utf8(e.archive);
    j["description"] = utf8(e.description);
    nlohmann::ordered_json keywords = nlohmann::ordered_json::array();
    for (const std::string& k : e.keywords)
        keywords.push_back(utf8(k));
    j["keywords"] = keywords;
    if (!e.volumeId.empty())
        j["volume_id"] = utf8(e.volumeId);
    appendJsonLine(buffer_, j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void FoundEntries::writeCsv(const Entry& e) {
    auto text = [&](std::string_view t) {
        std::string u = utf8(t);
        return raw_ ? u : withoutControls(u);
    };
    auto asIs = [&](std::string_view t) {
        std::string u = validUtf8(t);
        return raw_ ? u : withoutControls(u);
    };
    std::string keywords;
    for (const std::string& k : e.keywords)
        keywords += (keywords.empty() ? "" : ";") + k;
    const std::string fields[] = {
        text(e.volume),
        text(e.path),
        text(e.name),
        asIs(e.longName),
        e.sized ? std::to_string(e.size) : "",
        e.sized ? isoDateTime(e.modified) : "",
        e.kind,
        text(e.archive),
        text(e.description),
        text(keywords),
        text(e.volumeId),
    };
    bool first = true;
    for (const std::string& field : fields) {
        if (!first)
            buffer_ += ',';
        first = false;
        appendCsvField(buffer_, field);
    }
    buffer_ += "\r\n";
}

bool FoundEntries::flush() {
    failed_ = failed_ || !writeAll(STDOUT_FILENO, buffer_);
    buffer_.clear();
    return !failed_;
}

} // namespace velkor
