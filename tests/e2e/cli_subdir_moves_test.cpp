// Folders known by their long names through the real binary: a folder whose short name
// shifts when a colliding sibling goes keeps its description and the descriptions below it,
// with one read-ahead thread or eight.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/text.h"
#include "catalog/catalog.h"
#include "catalog/catalog_file_records.h"
#include "catalog/long_name_store.h"
#include "e2e/cli_support.h"
#include "support/catalog_builder.h"
#include "support/program_test.h"
#include "support/short_name_cases.h"
#include "support/temp_tree.h"

namespace velkor {

namespace {

// Follows the descriptions of a folder and of files below it through an update that changes the
// folder's short name. The test catalogues two folders with colliding short names, edits the saved
// records in this process, writes them back, deletes one folder and updates again. The lookup by
// long name finds the same folder before and after, and has to be repeated after each readBack(),
// which empties the catalogue the earlier pointers belong to.
class CliSubdirMovesTest : public ProgramTest, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        std::ofstream(work.path("VELK.DRV")) << "C: " << work.path("tree") << " = Work\n";
        work.dir("tree");
    }
    CliOutcome update() {
        return runCli(work.root(), "--update C:", std::string("VELKOR_THREADS=") + GetParam());
    }
    bool readBack() { return readCatalogBack(work.path("VELK.CAT")); }
    bool writeBack() { return writeCatalogBack(work.path("VELK.CAT")); }
    static SubdirRec* withLongName(const std::string& name) {
        for (SubdirRec* s = catalog.volumeTable[1]->firstSubdir; s; s = s->next)
            if (longName(*s) == name)
                return s;
        return nullptr;
    }
    TempTree work;
};

// The stored text without the padding the file gives it.
std::string text(const DescLine* d) {
    // Reads just the first description line; a missing one gives a readable mismatch and no null
    // access.
    return d ? std::string(trimmedRight(d->text.view())) : "(none)";
}

} // namespace

TEST_P(CliSubdirMovesTest, AFolderKeepsItsDescriptionsWhenItsCollidingSiblingGoes) {
    // Two folder names whose short names collide: the second is "~2" while the first is there.
    const auto [first, second] = collidingNames("Holiday pictures ");
    work.dir("tree/" + first);
    work.file("tree/" + second + "/Beach at sunset.jpg", 10, 1690000000);
    work.file("tree/" + second + "/Inner folder/deep.txt", 3, 1690000000);
    ASSERT_EQ(update().code, 0);
    ASSERT_TRUE(readBack());
    SubdirRec* folder = withLongName(second);
    ASSERT_NE(folder, nullptr);
    const std::string before = fullPath(*folder);
    // Checked before the edits, since without a ~2 name nothing would shift and the rest would
    // prove nothing.
    ASSERT_TRUE(before.ends_with("~2\\")) << before;
    folder->description = descriptionChain({"Our holiday"});
    folder->keywords = keywordChain({"SEA"});
    ASSERT_NE(folder->firstFile, nullptr);
    folder->firstFile->description = descriptionChain({"The best one"});
    SubdirRec* inner = withLongName("Inner folder");
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(inner->firstFile, nullptr);
    inner->firstFile->description = descriptionChain({"Deep down"});
    ASSERT_TRUE(writeBack());

    work.remove("tree/" + first);
    CliOutcome second_update = update();
    ASSERT_EQ(second_update.code, 0) << second_update.err;
    // The folder's new short name counts as no modification, and the removed folder held no file,
    // hence 0 deleted. Left are the root, the second folder and Inner folder.
    EXPECT_EQ(second_update.out, "1 volume, 3 subdirectories, 2 files, 0 members; 0 added, "
                                 "0 modified, 0 deleted\n");

    ASSERT_TRUE(readBack());
    folder = withLongName(second);
    ASSERT_NE(folder, nullptr);
    std::string now = before;
    // The path ends in ~2 and a backslash, three characters, so the two starting at size minus 3
    // are replaced and the backslash stays.
    now.replace(now.size() - 3, 2, "~1");
    EXPECT_EQ(fullPath(*folder), now);
    EXPECT_EQ(text(folder->description), "Our holiday");
    ASSERT_NE(folder->keywords, nullptr);
    EXPECT_EQ(trimmedRight(folder->keywords->text.view()), "SEA");
    ASSERT_NE(folder->firstFile, nullptr);
    EXPECT_EQ(longName(*folder->firstFile), "Beach at sunset.jpg");
    EXPECT_EQ(text(folder->firstFile->description), "The best one");
    inner = withLongName("Inner folder");
    ASSERT_NE(inner, nullptr);
    // Inner folder keeps its own short name; just the part that comes from its parent changes.
    EXPECT_EQ(fullPath(*inner), now + shortNameOf("Inner folder") + "\\");
    ASSERT_NE(inner->firstFile, nullptr);
    EXPECT_EQ(text(inner->firstFile->description), "Deep down");
    EXPECT_EQ(withLongName(first), nullptr);
}

// Each value goes as text into VELKOR_THREADS, so the whole test runs once per setting, with a new
// fixture and tree.
INSTANTIATE_TEST_SUITE_P(ReadAheadThreads, CliSubdirMovesTest, ::testing::Values("1", "8"));

} // namespace velkor
