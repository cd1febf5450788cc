// The files listed ahead of the walk that are opened for it: the archives whose members the
// walk reads, not those stored with the same date and size, nor what the walk leaves out.
#include <string>
#include <vector>

#include "archives/archive_builders.h"
#include "base/text.h"
#include "update/archives_ahead.h"
#include "update/subdir_index.h"
#include "update/update_test_support.h"

namespace velkor {

namespace {

// Stores one archive in the catalog by a run, copies its record into a directory entry and asks
// walkOpens about that entry and altered copies of it. The run has to come first, since the index,
// the list of stored archives and the entry all rest on what it stored. An archive is expected to
// be opened unless it is stored in the same folder with the same date and size, or is hidden while
// hidden files are left out.
class ArchivesAheadTest : public UpdateTest {};

TEST_F(ArchivesAheadTest, OnlyArchivesTheWalkWillReadAreOpened) {
    const std::time_t when = 1600000000;
    tree.write("SUB/PACK.ZIP", zipArchive({{"INSIDE.TXT", "inside"}}));
    tree.touch("SUB/PACK.ZIP", when);
    run();
    catalog.currentVolume = volume("WORK");
    SubdirIndex index;
    buildSubdirIndex(index);
    const StoredArchives stored = storedArchives(index);

    DirEntry zip;
    zip.name = "PACK.ZIP";
    zip.attributes = AttrArchive;
    for (const SubdirRec* s = catalog.currentVolume->firstSubdir; s; s = s->next)
        for (const FileRec* f = s->firstFile; f; f = f->next)
            if (trimmedRight(f->name.view()) == "PACK.ZIP") {
                // Date and size come from the catalog record, not from the file, so that the
                // unchanged entry matches exactly what was stored.
                zip.dateTime = f->dateTime;
                zip.fullSize = fileSize(*f);
            }
    ASSERT_GT(zip.fullSize, 0);
    auto with = [](DirEntry e, auto change) {
        change(e);
        return e;
    };
    struct Case {
        const char* what;
        DirEntry entry;
        std::string dosPath;
        bool hiddenFiles;
        bool opened;
    };
    // Nothing is stored in NEW, so a false there can only come from the name or the attributes,
    // not from a stored match.
    const std::vector<Case> cases = {
        {"stored as it is", zip, "\\SUB\\", false, false},
        {"another size", with(zip, [](DirEntry& e) { ++e.fullSize; }), "\\SUB\\", false, true},
        {"another date", with(zip, [](DirEntry& e) { e.dateTime.value ^= 1; }), "\\SUB\\", false,
         true},
        {"in another folder", zip, "\\OTHER\\", false, true},
        {"no archive", with(zip, [](DirEntry& e) { e.name = "PACK.TXT"; }), "\\NEW\\", false,
         false},
        {"a directory", with(zip, [](DirEntry& e) { e.attributes = AttrDirectory; }), "\\NEW\\",
         false, false},
        {"hidden, left out", with(zip, [](DirEntry& e) { e.attributes |= AttrHidden; }), "\\NEW\\",
         false, false},
        {"hidden, included", with(zip, [](DirEntry& e) { e.attributes |= AttrHidden; }), "\\NEW\\",
         true, true},
    };
    for (const Case& c : cases) {
        options.includeHiddenFiles = c.hiddenFiles;
        EXPECT_EQ(walkOpens(c.entry, "pack.zip", c.dosPath, stored), c.opened) << c.what;
    }

    // Always updating contents reads a stored archive with members again whatever its date.
    options.alwaysUpdateArchiveContents = true;
    // The last case left this on. With it off again, the entry is the one that gave false in the
    // first case, and only the option set above differs.
    options.includeHiddenFiles = false;
    EXPECT_TRUE(walkOpens(zip, "pack.zip", "\\SUB\\", storedArchives(index)));
}

} // namespace

} // namespace velkor
