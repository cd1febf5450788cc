// "Multiple copies": volumes of equal names, subdirectories of equal full paths, and files and
// members of equal names, each member after its archive.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "catalog/chain_order.h"
#include "find/find_catalog.h"
#include "find/find_criteria.h"

namespace velkor {

namespace {

void runMultipleCopies(TestTerminal& terminal) {
    terminal.key(KeyEsc); // the display; no prompt comes back
    findMultipleCopies();
    EXPECT_TRUE(terminal.keys.empty());
}

TEST_F(FindTest, MultipleCopiesOfVolumesPathsAndNames) {
    picsReadme->size = readmeTxt->size; // copies are of the same size
    runMultipleCopies(term());
    EXPECT_EQ(volumes(), (Texts{"BACKUP 1", "BACKUP 2"}));
    // VERSION1 and VERSION2 share their first 23 characters and are no copies.
    EXPECT_EQ(subdirs(),
              (Texts{"\\ 1", "\\ 2", "\\ 3", "\\GAMES\\ 1", "\\GAMES\\ 2",
                     "\\PROJECTS\\ALPHA\\VERSION1\\ 1", "\\PROJECTS\\ALPHA\\VERSION1\\ 2"}));
    // A file and a member of the same name and size are copies; the member comes after its
    // archive.
    // Equal names stand in the order the sort leaves them.
    EXPECT_EQ(files(), (Texts{"A.TXT", "A.TXT", "PICS.ZIP", "  README.TXT", "README.TXT"}));
    expectResultsConsistent();
}

TEST_F(FindTest, MultipleCopiesTellApartSizesPast2GB) {
    picsReadme->size = readmeTxt->size;
    setFileSize(*readmeTxt, 5LL << 30);
    setFileSize(*picsReadme, 6LL << 30); // the same 32-bit field, not the same size
    runMultipleCopies(term());
    EXPECT_EQ(files(), (Texts{"A.TXT", "A.TXT"}));
    setFileSize(*picsReadme, 5LL << 30);
    runMultipleCopies(term());
    EXPECT_EQ(files(), (Texts{"A.TXT", "A.TXT", "PICS.ZIP", "  README.TXT", "README.TXT"}));
}

TEST_F(FindTest, MultipleCopiesOfMembersEachAfterItsOwnArchive) {
    FileRec* more = addFile(games2, "MORE.ZIP", 50);
    addMember(more, "SHOT.GIF", ZipMember, shot->size);
    addMember(more, "SHOT2.GIF", ZipMember);
    runMultipleCopies(term());
    Texts found = files();
    auto at = std::find(found.begin(), found.end(), "  SHOT.GIF");
    ASSERT_NE(at, found.end());
    EXPECT_EQ(Texts(at - 1, at + 3), (Texts{"MORE.ZIP", "  SHOT.GIF", "PICS.ZIP", "  SHOT.GIF"}));
    expectResultsConsistent();
}

TEST_F(FindTest, MultipleCopiesListEachOfThreeEqualVolumesOnce) {
    addVolume("BACKUP");
    sortVolumes();
    runMultipleCopies(term());
    EXPECT_EQ(volumes(), (Texts{"BACKUP 1", "BACKUP 2", "BACKUP 3"}));
    Texts found = subdirs();
    EXPECT_EQ(std::count(found.begin(), found.end(), "\\ 1"), 1);
    EXPECT_EQ(std::count(found.begin(), found.end(), "\\ 4"), 1);
}

// The search as first described: each subdirectory compared with every later one, and the
// compaction done in place, finding each member's archive by a walk of the catalogue.
struct Reference {
    std::vector<int> volumes;
    std::vector<std::pair<SubdirRec*, int>> subdirs;
    std::vector<FileRec*> files;
};

FileRec* archiveByWalk(const FileRec* member) {
    for (VolumeRec* v : catalog.volumeTable)
        for (SubdirRec* s = v->firstSubdir; s; s = s->next)
            for (FileRec* f = s->firstFile; f; f = f->next)
                for (FileRec* m = f->firstMember; m; m = m->next)
                    if (m == member)
                        return f;
    return nullptr;
}

Reference referenceCopies() {
    Reference r;
    const VolumeTable& vt = catalog.volumeTable;
    FileTable table;
    auto listed = [&](SubdirRec* s) {
        return std::any_of(r.subdirs.begin(), r.subdirs.end(),
                           [&](const auto& e) { return e.first == s; });
    };
    for (int k = 1; k <= vt.count(); ++k) {
        if (k < vt.count() && vt[k]->name == vt[k + 1]->name) {
            if (r.volumes.empty() || vt[k - 1]->name != vt[k]->name)
                r.volumes.push_back(k);
            r.volumes.push_back(k + 1);
        }
        for (SubdirRec* s = vt[k]->firstSubdir; s; s = s->next) {
            if (!listed(s)) {
                bool first = true;
                auto compare = [&](SubdirRec* t, int volume) {
                    if (fullPath(*t) != fullPath(*s))
                        return;
                    if (first)
                        r.subdirs.push_back({s, k});
                    first = false;
                    r.subdirs.push_back({t, volume});
                };
                for (SubdirRec* t = s->next; t; t = t->next)
                    compare(t, k);
                for (int l = k + 1; l <= vt.count(); ++l)
                    for (SubdirRec* t = vt[l]->firstSubdir; t; t = t->next)
                        compare(t, l);
            }
            for (FileRec* f = s->firstFile; f; f = f->next) {
                table.append(f);
                for (FileRec* m = f->firstMember; m; m = m->next)
                    table.append(m);
            }
        }
    }
    sortTable(table, 1, table.count());
    std::vector<FileRec*> t(table.begin(), table.end());
    // Copies are of one size too: within a name, by size, keeping the sort's order.
    std::stable_sort(t.begin(), t.end(), [](const FileRec* x, const FileRec* y) {
        if (x->name != y->name)
            return x->name.view() < y->name.view(); // as the sort put them: bytes unsigned
        return x->size < y->size;
    });
    t.insert(t.begin(), nullptr); // numbered from 1
    auto same = [](const FileRec* x, const FileRec* y) {
        return x->name == y->name && x->size == y->size;
    };
    int b = table.count();
    int out = 0;
    int k = 1;
    while (k < b) {
        if (!same(t[k], t[k + 1])) {
            ++k;
            continue;
        }
        do {
            ++out;
            if (t[k]->memberKind != NotMember) {
                if (out == k) {
                    t.insert(t.begin() + k, nullptr);
                    ++b;
                    ++k;
                }
                t[out] = archiveByWalk(t[k]);
                ++out;
            }
            t[out] = t[k];
            ++k;
        } while (k <= b && same(t[k], t[k - 1]));
    }
    r.files.assign(t.begin() + 1, t.begin() + 1 + out);
    return r;
}

TEST_F(FindTest, MultipleCopiesGiveTheListsOfTheComparisonOfEveryPair) {
    // Many equal names and paths, heads of 23 equal characters, members of equal names.
    const char* labels[] = {"A", "A", "A", "B", "C", "C"};
    const char* paths[] = {"\\X\\", "\\LONGER-THAN-TWENTY-THREE\\ONE\\",
                           "\\LONGER-THAN-TWENTY-THREE\\TWO\\", "\\Y\\", "\\X\\Z\\"};
    const char* names[] = {"A.TXT", "B.TXT", "C.ZIP", "D", "A.TXT", "E.ZIP"};
    emptyCatalog();
    int n = 0;
    for (const char* label : labels) {
        VolumeRec* v = addVolume(label);
        for (int p = 0; p < 5; ++p) {
            if ((n + p) % 3 == 0)
                continue;
            SubdirRec* s = addSubdir(v, paths[(n + 2 * p) % 5]);
            for (int f = 0; f < 4; ++f) {
                FileRec* file = addFile(s, names[(n + p + 3 * f) % 6], 100 + (n + f) % 2);
                if (file->name.view()[2] == 'Z')
                    for (int m = 0; m < 3; ++m)
                        addMember(file, names[(n + m + f) % 6], ZipMember, 100 + m % 2);
            }
        }
        ++n;
    }
    runMultipleCopies(term());
    Reference r = referenceCopies();
    ASSERT_EQ(volumeResults.count(), static_cast<int>(r.volumes.size()));
    for (int p = 1; p <= volumeResults.count(); ++p)
        EXPECT_EQ(volumeResults[p], r.volumes[static_cast<std::size_t>(p - 1)]) << p;
    ASSERT_EQ(subdirResults.count(), static_cast<int>(r.subdirs.size()));
    for (int p = 1; p <= subdirResults.count(); ++p) {
        EXPECT_EQ(catalog.subdirTable[subdirResults[p].first],
                  r.subdirs[static_cast<std::size_t>(p - 1)].first)
            << p;
        EXPECT_EQ(subdirResults[p].second, r.subdirs[static_cast<std::size_t>(p - 1)].second);
    }
    ASSERT_EQ(catalog.fileTable.count(), static_cast<int>(r.files.size()));
    for (int p = 1; p <= catalog.fileTable.count(); ++p)
        EXPECT_EQ(catalog.fileTable[p], r.files[static_cast<std::size_t>(p - 1)]) << p;
    EXPECT_GT(catalog.fileTable.count(), 20);
    expectResultsConsistent();
}

} // namespace

} // namespace velkor
