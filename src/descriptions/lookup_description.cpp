// The scan of the description file for one name, and the choice among close matches.
#include "descriptions/lookup_description.h"

#include <cstring>
#include <string>

#include "base/keys.h"
#include "browse/browser.h"
#include "catalog/record_operations.h"
#include "descriptions/draw_candidate_line.h"
#include "descriptions/read_description_text.h"
#include "ui/frame.h"

namespace velkor {

namespace {

constexpr std::size_t BaseWidth = 8;

int compareBytes(const char* a, const char* b, std::size_t n) {
    return std::memcmp(a, b, n); // unsigned byte order, as the names are sorted
}

// Reads the first 11 bytes of the record at the read position; false at the end.
bool readRecordName(DescriptionReader& file, char (&name)[RecordNameWidth]) {
    return file.read(name, RecordNameWidth) == RecordNameWidth;
}

DescLine* chooseAmongCandidates(DescriptionRun& run, const FileRec& file, int count) {
    for (int i = 1; i <= count; ++i) {
        run.file.seek(run.candidates[static_cast<std::size_t>(i)].position);
        run.candidates[static_cast<std::size_t>(i)].description = readDescriptionText(run.file);
    }
    showCandidates(run.candidates.data());
    int index = 1;
    char key = 0;
    selectEntry(index, SelectMode | ClosestMatch, 1, count, "add for " + file.name.str(),
                drawCandidateLine, key);
    showCandidates(nullptr);
    DescLine* result = nullptr;
    for (int i = 1; i <= count; ++i) {
        Candidate& c = run.candidates[static_cast<std::size_t>(i)];
        if (key == KeyEnter && i == index)
            result = c.description;
        else
            freeDescription(c.description);
        c.description = nullptr;
    }
    showScreenMessage("Searching for description for:");
    return result;
}

// From the first record whose base is the file's: the exact record when one follows, else
// the user's choice among the records with that base.
DescLine* collectCloseMatches(DescriptionRun& run, const FileRec& file, const char* wanted,
                              char (&name)[RecordNameWidth]) {
    int count = 0;
    for (;;) {
        if (count < MaxCandidates)
            ++count;
        Candidate& c = run.candidates[static_cast<std::size_t>(count)];
        c.position = run.file.position;
        if (compareBytes(name + BaseWidth, wanted + BaseWidth, 3) == 0) {
            DescLine* exact = readDescriptionText(run.file);
            run.file.seek(run.candidates[1].position);
            return exact;
        }
        c.extension = std::string_view(name + BaseWidth, 3);
        char info[RecordInfoWidth];
        c.info = std::string_view(info, run.file.read(info, RecordInfoWidth));
        bool more = run.file.skipPastLineFeed() && readRecordName(run.file, name) &&
                    compareBytes(name, wanted, BaseWidth) == 0;
        if (!more)
            break;
    }
    DescLine* chosen = chooseAmongCandidates(run, file, count);
    run.file.seek(run.candidates[1].position);
    return chosen;
}

} // namespace

ShortString<11> recordNameOf(std::string_view fileName) {
    std::string_view view = fileName;
    std::size_t dot = view.find('.');
    std::string base(view.substr(0, std::min(dot, BaseWidth)));
    base.resize(BaseWidth, ' ');
    std::string extension;
    if (dot != std::string_view::npos)
        extension = view.substr(dot + 1, 3);
    extension.resize(3, ' ');
    return ShortString<11>(base + extension);
}

DescLine* lookupDescription(DescriptionRun& run, const FileRec& file) {
    showAtMiddle(2, file.name.view());
    ShortString<11> wanted = recordNameOf(file.name.view());
    int bucket = indexBucket(wanted.view());
    // Continuing is only right when nothing before the stop record can be the name: the
    // previous name was in the same bucket and is not greater (base and extension both, as
    // a long member name can sort before a shorter one with the same base).
    bool continueScan = bucket == indexBucket(run.lastName.view()) &&
                        compareBytes(run.lastName.data(), wanted.data(), RecordNameWidth) <= 0;
    run.file.seek(continueScan ? run.stopRecord : run.index[static_cast<std::size_t>(bucket)]);
    run.lastName = wanted;

    char name[RecordNameWidth];
    DescLine* result = nullptr;
    for (;;) {
        run.stopRecord = run.file.position;
        if (!readRecordName(run.file, name)) {
            run.stopRecord = run.file.size;
            break;
        }
        int byBase = compareBytes(name, wanted.data(), BaseWidth);
        if (byBase > 0)
            break;
        if (byBase == 0 && run.selectCloseMatches) {
            result = collectCloseMatches(run, file, wanted.data(), name);
            break;
        }
        int byName =
            byBase == 0 ? compareBytes(name + BaseWidth, wanted.data() + BaseWidth, 3) : -1;
        if (byName > 0)
            break;
        if (byName == 0) {
            std::int64_t kept = run.file.position;
            result = readDescriptionText(run.file);
            run.file.seek(kept);
            break;
        }
        if (!skipRecord(run.file)) {
            run.stopRecord = run.file.size;
            break;
        }
    }
    return result;
}

} // namespace velkor
