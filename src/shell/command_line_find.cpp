// --find: the Find menu's name search over the catalogue file, one line per match.
#include <cstdio>
#include <string>
#include <unistd.h>

#include "base/text.h"
#include "catalog/catalog.h"
#include "catalog/long_name_store.h"
#include "find/entry_texts.h"
#include "find/find_state.h"
#include "find/long_name_match.h"
#include "find/wildcard_match.h"
#include "platform/drives/drive_short_names.h"
#include "platform/files/whole_file.h"
#include "shell/command_line_list.h"
#include "shell/command_line_setup.h"
#include "shell/command_line_text.h"
#include "ui/dates.h"

namespace velkor {

namespace {

// The name test of the Find menu: the whole padded name without wildcards, else the
// pattern over the trimmed name with "." added when it holds none; or the pattern over the
// long name, in either case.
class NameTest {
  public:
    NameTest(std::string_view pattern, LongNamePattern longPattern)
        : exact_(holdsNoWildcard(pattern)), padded_(padded<12>(pattern)), prepared_(pattern),
          longPattern_(std::move(longPattern)) {}

    bool matches(const FileRec& file) {
        if (exact_ ? file.name == padded_ : prepared_.matches(fileNameText(file, text_)))
            return true;
        return longNamesKept_ && longPattern_.matches(longName(file));
    }

  private:
    bool exact_;
    ShortString<12> padded_;
    PreparedPattern prepared_;
    LongNamePattern longPattern_;
    bool longNamesKept_ = longNameCount() > 0;
    EntryText text_;
};

// The matching lines, handed to standard output in large pieces.
class MatchLines {
  public:
    void add(const VolumeRec& volume, const std::string& path, const FileRec& file) {
        appendCatalogText(buffer_, trimmedRight(volume.name.view()));
        buffer_ += '\t';
        appendCatalogText(buffer_, path);
        appendCatalogText(buffer_, trimmedRight(file.name.view()));
        buffer_ += '\t';
        buffer_ += std::to_string(fileSize(file));
        buffer_ += '\t';
        buffer_ += formatDate(file.dateTime);
        buffer_ += ' ';
        buffer_ += formatTime(file.dateTime);
        buffer_ += '\n';
        ++count_;
        if (buffer_.size() >= (std::size_t{1} << 16))
            flush();
    }
    bool flush() {
        failed_ = failed_ || !writeAll(STDOUT_FILENO, buffer_);
        buffer_.clear();
        return !failed_;
    }
    long long count() const { return count_; }

  private:
    std::string buffer_;
    long long count_ = 0;
    bool failed_ = false;
};

void findInSubdir(const VolumeRec& volume, const SubdirRec& subdir, NameTest& test,
                  MatchLines& lines) {
    std::string path; // made only when something in the subdirectory matches
    for (const FileRec* file = subdir.firstFile; file; file = file->next) {
        if (test.matches(*file)) {
            if (path.empty())
                path = fullPath(subdir);
            lines.add(volume, path, *file);
        }
        for (const FileRec* member = file->firstMember; member; member = member->next) {
            if (!test.matches(*member))
                continue;
            if (path.empty())
                path = fullPath(subdir);
            std::string inArchive = path;
            inArchive += trimmedRight(file->name.view());
            inArchive += '\\';
            lines.add(volume, inArchive, *member);
        }
    }
}

} // namespace

int runFind(const ListRequest& request) {
    if (!startCommandLine(request.optionFile))
        return 1;
    const std::string name = catalogNameFor(request.catalogName);
    if (!loadCatalogFile(name, false))
        return 1;
    // The Find field upper-cases and trims what is typed, and so does this.
    std::string pattern = upperCp437Text(catalogTextOf(request.pattern));
    trimRight(pattern);
    std::string longPattern = request.pattern;
    trimRight(longPattern);
    NameTest test(pattern, longNamePatternOf(longPattern));
    MatchLines lines;
    for (const VolumeRec* volume : catalog.volumeTable)
        for (const SubdirRec* s = volume->firstSubdir; s; s = s->next)
            findInSubdir(*volume, *s, test, lines);
    if (!lines.flush())
        return commandLineFailure("could not write the matches to standard output");
    return lines.count() ? 0 : 1;
}

} // namespace velkor
