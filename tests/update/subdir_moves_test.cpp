// Folders known by their long names: when a sibling comes, goes or is renamed and a folder's
// short name shifts, the catalogue's folder and everything below it are renamed and keep
// their descriptions instead of being deleted and added again.
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "catalog/long_name_store.h"
#include "support/short_name_cases.h"
#include "update/update_test_support.h"

namespace velkor {

namespace {

// Two folder names whose short names collide, in byte order: the first takes "~1" while
// both are there, the second "~2", and the second "~1" once it is alone.
std::pair<std::string, std::string> collidingFolderNames() {
    return collidingNames("Holiday photos ");
}

// Walks the volume's single chain of folders, which holds every depth, and returns the first whose
// long name matches. The lookup does not go by path, so it finds a record again after its short
// name has changed.
SubdirRec* withLongName(const VolumeRec* v, const std::string& name) {
    for (SubdirRec* s = v->firstSubdir; s; s = s->next)
        if (longName(*s) == name)
            return s;
    return nullptr;
}

// A null folder is allowed and gives null, so a failed folder lookup ends in a failed check and
// not in a crash.
FileRec* fileWithLongName(const SubdirRec* s, const std::string& name) {
    for (FileRec* f = s ? s->firstFile : nullptr; f; f = f->next)
        if (longName(*f) == name)
            return f;
    return nullptr;
}

// A missing description becomes "(none)", so a lost one shows up as a readable mismatch instead of
// a null access.
std::string text(const DescLine* d) {
    return d ? std::string(d->text.view()) : "(none)";
}

DescLine* line(const char* text) {
    DescLine* d = newDescLine();
    d->text = text;
    return d;
}

class SubdirMovesTest : public UpdateTest {};

} // namespace

// Each case runs two updates and keeps the record pointers of the first. Afterwards the same
// pointers must be found under the same long names, which a delete followed by an add would not
// give even if the texts were equal.
TEST_F(SubdirMovesTest, AFolderWhoseShortNameShiftsKeepsItsSubtreeAndDescriptions) {
    const auto [first, second] = collidingFolderNames();
    struct Case {
        const char* what;
        bool firstBefore;      // the colliding sibling is there at the first update
        bool firstAfter;       // and at the second
        const char* renamedTo; // or it is renamed to this between them
    };
    // In the first two cases the folder starts as "~2" beside its sibling and ends alone as "~1";
    // in the third it starts as "~1" and is pushed to "~2".
    const Case cases[] = {
        {"the sibling is removed", true, false, nullptr},
        {"the sibling is renamed", true, false, "Something else"},
        {"the sibling comes", false, true, nullptr},
    };
    // Numbers a separate directory for each of the six combinations, disk1 to disk6, so no run
    // reads what an earlier one left on the disk.
    int made = 0;
    for (const Case& c : cases)
        for (const char* threads : {"1", "8"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + threads + " threads");
            resetProgram();
            shell.lastDriveLetter = 'D';
            options.showFilesWhileReading = false;
            tp->environment.vars["VELKOR_THREADS"] = threads;
            const std::string disk = "disk" + std::to_string(++made) + "/";
            tp->drives.roots['C'] = tree.path(disk);
            if (c.firstBefore)
                tree.file(disk + first + "/other.txt", 4, 1690000000);
            tree.file(disk + second + "/Beach at sunset.jpg", 10, 1690000000);
            tree.file(disk + second + "/Inner folder/deep.txt", 3, 1690000000);
            tree.file(disk + second + "/Inner folder/Deeper still/x.txt", 1, 1690000000);
            rules.clear();
            run();
            VolumeRec* v = volume("WORK");
            ASSERT_TRUE(v);
            SubdirRec* folder = withLongName(v, second);
            SubdirRec* inner = withLongName(v, "Inner folder");
            SubdirRec* deeper = withLongName(v, "Deeper still");
            ASSERT_TRUE(folder && inner && deeper);
            // Copied as a string now, because the second update changes the path of this same
            // record.
            const std::string before = fullPath(*folder);
            // Descriptions go on the folder, the folder inside it, a file directly in it and a
            // file one level further down, so a loss at any of these places is noticed.
            folder->description = line("Our holiday");
            inner->description = line("The inner one");
            FileRec* photo = fileWithLongName(folder, "Beach at sunset.jpg");
            ASSERT_TRUE(photo);
            photo->description = line("The best one");
            FileRec* deep = inner->firstFile;
            ASSERT_TRUE(deep);
            deep->description = line("Deep down");

            // The rename is tested first because its case also has firstAfter false and would
            // otherwise be taken for a removal.
            if (c.renamedTo)
                std::filesystem::rename(tree.path(disk + first), tree.path(disk + c.renamedTo));
            else if (!c.firstAfter)
                tree.remove(disk + first);
            else
                tree.file(disk + first + "/other.txt", 4, 1690000000);
            rules.clear();
            run();
            v = volume("WORK");
            // The first six characters do not depend on the sibling; only the number after the
            // tilde does, "~2" while the sibling sorts before this folder and "~1" without it.
            const std::string now =
                "\\" + shortNameOf(second).substr(0, 6) + (c.firstAfter ? "~2\\" : "~1\\");
            // Guards the test itself: without a shift the checks below would pass and prove
            // nothing about the renaming.
            ASSERT_NE(before, now) << "the short name did not shift";
            EXPECT_EQ(withLongName(v, second), folder) << "the stored folder is kept";
            EXPECT_EQ(fullPath(*folder), now);
            EXPECT_EQ(withLongName(v, "Inner folder"), inner);
            EXPECT_EQ(fullPath(*inner), now + shortNameOf("Inner folder") + "\\");
            EXPECT_EQ(withLongName(v, "Deeper still"), deeper);
            // Each expected path is built on the one above it, so the new name must have reached
            // two levels down.
            EXPECT_EQ(fullPath(*deeper), fullPath(*inner) + shortNameOf("Deeper still") + "\\");
            EXPECT_EQ(text(folder->description), "Our holiday");
            EXPECT_EQ(text(inner->description), "The inner one");
            EXPECT_EQ(fileWithLongName(folder, "Beach at sunset.jpg"), photo);
            EXPECT_EQ(text(photo->description), "The best one");
            EXPECT_EQ(inner->firstFile, deep);
            EXPECT_EQ(text(deep->description), "Deep down");
            SubdirRec* sibling = withLongName(v, c.renamedTo ? c.renamedTo : first);
            // A sibling is expected when it was renamed or came, and none when it was removed.
            EXPECT_EQ(sibling != nullptr, c.firstAfter || c.renamedTo != nullptr);
            if (!c.renamedTo && !c.firstAfter) {
                EXPECT_EQ(withLongName(v, first), nullptr) << "the vanished folder is gone";
            }
            if (sibling) {
                EXPECT_EQ(files(sibling), std::vector<std::string>{"OTHER.TXT 4"});
                EXPECT_NE(fullPath(*sibling), now);
            }
            // A folder renamed onto a path that another record still holds would show up here as a
            // count of 2.
            std::map<std::string, int> pathCount;
            for (const std::string& p : paths(v))
                ++pathCount[p];
            for (const auto& [p, count] : pathCount)
                EXPECT_EQ(count, 1) << p << " is in the catalogue more than once";
            EXPECT_TRUE(allUnchanged());
        }
}

} // namespace velkor
