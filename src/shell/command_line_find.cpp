// --find: the Find menu's criteria over the catalogue file, one entry per match.
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "base/text.h"
#include "catalog/catalog.h"
#include "catalog/catalog_file_scan.h"
#include "catalog/find_results.h"
#include "find/criteria_tests.h"
#include "find/find_criteria.h"
#include "platform/drives/drive_short_names.h"
#include "shell/command_line_list.h"
#include "shell/command_line_setup.h"
#include "shell/command_line_text.h"

namespace velkor {

namespace {

// The Find fields upper-case what is typed; so does this.
std::string uppercased(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A name or description field: upper-cased, without trailing blanks, cut to its width.
std::string trimmedField(const std::string& given, std::size_t width) {
    std::string field = uppercased(given).substr(0, width);
    trimRight(field);
    return field;
}

// A name pattern as typed on the command line: the Find field's text in code page 437 for
// the catalogue's names (upper-cased and trimmed as the field leaves it), and the pattern
// of long names, both read in the locale's encoding.
std::unique_ptr<NameTests> nameTests(const std::string& given) {
    std::string field = upperCp437Text(catalogTextOf(given)).substr(0, 67);
    trimRight(field);
    std::string longPattern = given;
    trimRight(longPattern);
    return std::make_unique<NameTests>(field, longNamePatternOf(longPattern));
}

// Every criterion given, each the test the Find menu uses; an entry is found when all hold.
class AllCriteria {
  public:
    explicit AllCriteria(const FindCriteria& c) {
        if (c.name)
            name_ = nameTests(*c.name);
        if (c.volume)
            volume_ = nameTests(*c.volume);
        if (c.keyword) {
            std::string field = fitted(uppercased(*c.keyword), 10);
            if (trimmedRight(field).empty())
                withoutKeywords_ = true;
            else
                keyword_ = std::make_unique<KeywordTests>(field);
        }
        if (c.description) {
            std::string field = trimmedField(*c.description, 255);
            if (field.empty())
                withoutDescriptions_ = true;
            else
                description_ = std::make_unique<DescriptionTests>(field);
        }
        if (c.sized)
            size_ = SizeTests{c.smallest, c.largest};
        if (c.dated)
            date_ = DateTests{c.earliest, c.latest};
    }

    // True when a criterion looks at descriptions or keywords.
    bool testsChains() const {
        return keyword_ || withoutKeywords_ || description_ || withoutDescriptions_;
    }

    // Once for each volume, before the entries on it.
    bool volume(const VolumeRec& v) {
        onVolume_ = !volume_ || volume_->volume(v);
        return onVolume_ && all([&](auto& test) { return test.volume(v); });
    }
    bool subdir(const SubdirRec& s) {
        return onVolume_ && all([&](auto& test) { return test.subdir(s); });
    }
    bool file(const FileRec& f) {
        return onVolume_ && all([&](auto& test) { return test.file(f); });
    }

  private:
    template <typename Test> bool all(Test test) {
        WithoutKeywords noKeywords;
        WithoutDescriptions noDescription;
        return (!name_ || test(*name_)) && (!keyword_ || test(*keyword_)) &&
               (!withoutKeywords_ || test(noKeywords)) && (!description_ || test(*description_)) &&
               (!withoutDescriptions_ || test(noDescription)) && (!size_ || test(*size_)) &&
               (!date_ || test(*date_));
    }

    std::unique_ptr<NameTests> name_, volume_;
    std::unique_ptr<KeywordTests> keyword_;
    std::unique_ptr<DescriptionTests> description_;
    bool withoutKeywords_ = false;
    bool withoutDescriptions_ = false;
    std::optional<SizeTests> size_;
    std::optional<DateTests> date_;
    bool onVolume_ = true;
};

// The entries of the file as they are read, each one found written at once.
class FoundInFile : public CatalogEntries {
  public:
    FoundInFile(AllCriteria& criteria, FoundEntries& out) : criteria_(criteria), out_(out) {}
    bool wantsChains() const override { return criteria_.testsChains() || out_.writesChains(); }
    void volume(const VolumeRec& v) override {
        if (criteria_.volume(v))
            out_.volume(v);
    }
    void subdir(const VolumeRec& v, const SubdirRec& s) override {
        if (criteria_.subdir(s))
            out_.subdir(v, s);
    }
    void file(const VolumeRec& v, const SubdirRec& s, const FileRec& f) override {
        if (criteria_.file(f))
            out_.file(v, s, f);
    }
    void member(const VolumeRec& v, const SubdirRec& s, const FileRec& archive,
                const FileRec& m) override {
        if (criteria_.file(m))
            out_.member(v, s, archive, m);
    }

  private:
    AllCriteria& criteria_;
    FoundEntries& out_;
};

// The scan's outcome as the command line reports it; false for a failure.
bool scanReported(CatalogScan scan, const std::string& name) {
    switch (scan) {
    case CatalogScan::Read:
        return true;
    case CatalogScan::Empty:
    case CatalogScan::NotCatalog:
        commandLineFailure(name + " is not a catalog file");
        return false;
    case CatalogScan::CutShort:
        commandLineFailure(name + " ends in the middle of a record; what was read before it is "
                                  "kept");
        return true;
    case CatalogScan::ReadError:
        commandLineFailure("could not read all of " + name);
        return false;
    }
    return false;
}

int findInFile(const std::string& name, AllCriteria& criteria, FoundEntries& out) {
    bool missing = false;
    int fd = openCatalogForReading(name, missing);
    if (fd < 0)
        return 1;
    FoundInFile found(criteria, out);
    CatalogScan scan = scanCatalogFile(fd, found);
    ::close(fd);
    bool written = out.flush();
    if (!scanReported(scan, name))
        return 1;
    if (!written)
        return commandLineFailure("could not write the matches to standard output");
    return out.count() ? 0 : 1;
}

// "Multiple copies" needs the whole catalogue: its three lists, each entry also tested by
// the other criteria. The archives the file list holds only as the place of a member are
// not copies themselves and are left out.
void writeCopies(AllCriteria& criteria, FoundEntries& out) {
    const VolumeTable& volumes = catalog.volumeTable;
    for (int p = 1; p <= volumeResults.count(); ++p)
        if (criteria.volume(*volumes[volumeResults[p]]))
            out.volume(*volumes[volumeResults[p]]);
    for (int p = 1; p <= subdirResults.count(); ++p) {
        const VolumeRec& v = *volumes[subdirResults[p].second];
        const SubdirRec& s = *catalog.subdirTable[subdirResults[p].first];
        criteria.volume(v);
        if (criteria.subdir(s))
            out.subdir(v, s);
    }
    const FileTable& files = catalog.fileTable;
    for (int p = 1; p <= files.count(); ++p) {
        const FileRec& f = *files[p];
        const VolumeRec& v = *volumes[f.volumeIndex];
        const SubdirRec& s = *catalog.subdirTable[f.subdirIndex];
        criteria.volume(v);
        if (f.memberKind != NotMember) {
            if (criteria.file(f))
                out.member(v, s, *files[f.archiveIndex], f);
            continue;
        }
        bool placeOnly = p < files.count() && files[p + 1]->memberKind != NotMember &&
                         files[p + 1]->archiveIndex == p && files[p + 1]->name != f.name;
        if (!placeOnly && criteria.file(f))
            out.file(v, s, f);
    }
}

int findCopies(const std::string& name, AllCriteria& criteria, FoundEntries& out) {
    if (loadCatalogFile(name, false) == CatalogLoad::Failed)
        return 1;
    if (collectMultipleCopies())
        return commandLineFailure("too many copies to list");
    writeCopies(criteria, out);
    if (!out.flush())
        return commandLineFailure("could not write the matches to standard output");
    return out.count() ? 0 : 1;
}

} // namespace

int runFind(const ListRequest& request) {
    if (!startCommandLine(request.optionFile))
        return 1;
    const std::string name = catalogNameFor(request.catalogName);
    AllCriteria criteria(request.criteria);
    FoundEntries out(request.format, request.raw);
    if (request.criteria.copies)
        return findCopies(name, criteria, out);
    return findInFile(name, criteria, out);
}

} // namespace velkor
