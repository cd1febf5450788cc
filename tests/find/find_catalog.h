// The small catalogue the Find tests search, and helpers that run a criterion with scripted
// keys and read its results back as text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/keys.h"
#include "base/options.h"
#include "base/text.h"
#include "browse/browse_catalog.h"
#include "catalog/catalog.h"
#include "catalog/find_results.h"
#include "support/program_test.h"

namespace velkor {

// BACKUP (1)          used 5000, free 0, updated 05/07/89
//   \                 README (0), README.TXT (120), GAME.EXE (0, keyword GAMES)
//   \GAMES\           keyword GAMES; PICS.ZIP (900) holding README.TXT (10), LOGO (0),
//                     SHOT.GIF (20)
//   \DOCS\GAMES\      NOTES.TXT (7, "Old letters")
//   \PROJECTS\ALPHA\VERSION1\   A.TXT
//   \PROJECTS\ALPHA\VERSION2\   B.TXT
// BACKUP (2)          used 100, free 200, updated 01/02/95; keywords SPARE, GAMESTUFF
//   \                 OTHER.DAT (0)
//   \GAMES\           DOOM.EXE (300)
//   \PROJECTS\ALPHA\VERSION1\   A.TXT (the same name as on the other BACKUP)
// WORK.1 (3)          used 70, free 80, description "Old letters"
//   \                 (no files)
// Every file is dated 04/12/91 09:30:20 unless said otherwise: GAME.EXE 12/31/90 23:59:58,
// DOOM.EXE 01/01/91 00:00:00, NOTES.TXT 01/01/91 00:00:02.
class FindTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        backup1 = addVolume("BACKUP");
        backup1->usedBytes = 5000;
        root1 = backup1->firstSubdir;
        readme = addFile(root1, "README", 0);
        readmeTxt = addFile(root1, "README.TXT", 120);
        game = addFile(root1, "GAME.EXE", 0);
        game->keywords = keywordChain({"GAMES"});
        game->dateTime = packDateTime({1990, 12, 31, 23, 59, 58});
        games1 = addSubdir(backup1, "\\GAMES\\");
        games1->keywords = keywordChain({"GAMES"});
        pics = addFile(games1, "PICS.ZIP", 900);
        picsReadme = addMember(pics, "README.TXT", ZipMember, 10);
        logo = addMember(pics, "LOGO", ZipMember, 0);
        shot = addMember(pics, "SHOT.GIF", ZipMember, 20);
        docsGames = addSubdir(backup1, "\\DOCS\\GAMES\\");
        notes = addFile(docsGames, "NOTES.TXT", 7);
        notes->description = descriptionChain({"Old letters"});
        notes->dateTime = packDateTime({1991, 1, 1, 0, 0, 2});
        version1 = addSubdir(backup1, "\\PROJECTS\\ALPHA\\VERSION1\\");
        addFile(version1, "A.TXT", 1);
        version2 = addSubdir(backup1, "\\PROJECTS\\ALPHA\\VERSION2\\");
        addFile(version2, "B.TXT", 2);

        backup2 = addVolume("BACKUP");
        backup2->usedBytes = 100;
        backup2->freeBytes = 200;
        backup2->lastUpdated = packDateTime({1995, 1, 2, 0, 0, 0});
        backup2->keywords = keywordChain({"SPARE", "GAMESTUFF"});
        root2 = backup2->firstSubdir;
        addFile(root2, "OTHER.DAT", 0);
        games2 = addSubdir(backup2, "\\GAMES\\");
        doom = addFile(games2, "DOOM.EXE", 300);
        doom->dateTime = packDateTime({1991, 1, 1, 0, 0, 0});
        version1b = addSubdir(backup2, "\\PROJECTS\\ALPHA\\VERSION1\\");
        addFile(version1b, "A.TXT", 1);

        work = addVolume("WORK.1");
        work->usedBytes = 70;
        work->freeBytes = 80;
        work->description = descriptionChain({"Old letters"});
        root3 = work->firstSubdir;
    }

  public:
    // Runs a criterion: its prompt answers, [ESC] to end the display, [ESC] at the prompt.
    template <typename Find> void runWithAnswers(Find find, const std::string& answers) {
        term().type(answers);
        term().key(KeyEsc);
        term().key(KeyEsc);
        find();
        EXPECT_TRUE(term().keys.empty()) << answers;
    }

    // The results as text: volumes as "name position", subdirectories as "path position",
    // files by name, members indented by two blanks.
    static std::vector<std::string> volumes() {
        std::vector<std::string> out;
        for (int p = 1; p <= volumeResults.count(); ++p)
            out.push_back(std::string(trimmedRight(catalog.volumeTable[volumeResults[p]]->name)) +
                          " " + std::to_string(volumeResults[p]));
        return out;
    }
    static std::vector<std::string> subdirs() {
        std::vector<std::string> out;
        for (int p = 1; p <= subdirResults.count(); ++p)
            out.push_back(fullPath(*catalog.subdirTable[subdirResults[p].first]) + " " +
                          std::to_string(subdirResults[p].second));
        return out;
    }
    static std::vector<std::string> files() {
        std::vector<std::string> out;
        for (FileRec* f : catalog.fileTable)
            out.push_back((f->memberKind != NotMember ? "  " : "") +
                          std::string(trimmedRight(f->name)));
        return out;
    }

    // Every file result names its own volume and subdirectory, and every member an archive
    // before it that holds it.
    static void expectResultsConsistent() {
        for (int p = 1; p <= catalog.fileTable.count(); ++p) {
            FileRec* f = catalog.fileTable[p];
            ASSERT_GE(f->subdirIndex, 1);
            ASSERT_LE(f->subdirIndex, catalog.subdirTable.count());
            ASSERT_GE(f->volumeIndex, 1);
            ASSERT_LE(f->volumeIndex, catalog.volumeTable.count());
            SubdirRec* s = catalog.subdirTable[f->subdirIndex];
            bool inVolume = false;
            for (SubdirRec* t = catalog.volumeTable[f->volumeIndex]->firstSubdir; t; t = t->next)
                inVolume = inVolume || t == s;
            EXPECT_TRUE(inVolume) << p;
            if (f->memberKind == NotMember) {
                bool inSubdir = false;
                for (FileRec* g = s->firstFile; g; g = g->next)
                    inSubdir = inSubdir || g == f;
                EXPECT_TRUE(inSubdir) << p;
                continue;
            }
            ASSERT_GE(f->archiveIndex, 1) << p;
            ASSERT_LT(f->archiveIndex, p);
            bool inArchive = false;
            for (FileRec* m = catalog.fileTable[f->archiveIndex]->firstMember; m; m = m->next)
                inArchive = inArchive || m == f;
            EXPECT_TRUE(inArchive) << p;
        }
    }

    VolumeRec *backup1 = nullptr, *backup2 = nullptr, *work = nullptr;
    SubdirRec *root1 = nullptr, *games1 = nullptr, *docsGames = nullptr, *version1 = nullptr,
              *version2 = nullptr, *root2 = nullptr, *games2 = nullptr, *version1b = nullptr,
              *root3 = nullptr;
    FileRec *readme = nullptr, *readmeTxt = nullptr, *game = nullptr, *pics = nullptr,
            *picsReadme = nullptr, *logo = nullptr, *shot = nullptr, *notes = nullptr,
            *doom = nullptr;
};

using Texts = std::vector<std::string>;

} // namespace velkor
