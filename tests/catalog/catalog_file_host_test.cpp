// What the catalogue file may be on the host, and how a save replaces it.
#include <sys/stat.h>
#include <unistd.h>

#include "catalog/catalog_file_host.h"
#include "catalog/catalog_file_support.h"

namespace velkor {

namespace catfile {
namespace {

// Exercises the host side of a catalogue save on real directory entries: a folder, a pipe, a
// device, a symbolic link and a missing file. A save runs from beginCatalogReplacement, which
// fills a CatalogReplacement with the descriptor to write to, to either a commit or an abandon.
// Each test ends by listing the scratch folder, so a working file left behind fails it.
class CatalogHostFileTest : public CatalogFileTest {};

TEST_F(CatalogHostFileTest, OnlyAPlainFileIsReadOrReplaced) {
    ASSERT_EQ(::mkdir(path("FOLDER.CAT").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(path("PIPE.CAT").c_str(), 0644), 0);
    for (std::string name :
         {path("FOLDER.CAT"), path("PIPE.CAT"), std::string("/dev/zero"), path("MISSING.CAT")}) {
        EXPECT_EQ(openCatalogForReading(name), -1) << name; // a pipe must not block
        CatalogReplacement r;
        // A missing name is refused for reading only; whether a save may create it is left open
        // here.
        if (name != path("MISSING.CAT")) {
            EXPECT_FALSE(beginCatalogReplacement(name, r)) << name;
        }
    }
    CatalogReplacement r;
    EXPECT_FALSE(beginCatalogReplacement(path("NOFOLDER/X.CAT"), r));
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"FOLDER.CAT", "PIPE.CAT"}));
}

TEST_F(CatalogHostFileTest, SavingThroughALinkReplacesTheFileItNames) {
    writeFile(path("REAL.CAT"), "old");
    // The link's target is relative, so it has to be resolved from the folder of the link, not
    // from the current one.
    ASSERT_EQ(::symlink("REAL.CAT", path("LINK.CAT").c_str()), 0);
    CatalogReplacement r;
    ASSERT_TRUE(beginCatalogReplacement(path("LINK.CAT"), r));
    ASSERT_EQ(::write(r.fd, "new", 3), 3);
    ASSERT_TRUE(commitCatalogReplacement(r));
    EXPECT_EQ(fileBytes(path("REAL.CAT")), "new");
    struct stat st;
    ASSERT_EQ(::lstat(path("LINK.CAT").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"LINK.CAT", "REAL.CAT"}));
}

TEST_F(CatalogHostFileTest, AnAbandonedSaveLeavesTheOldFile) {
    writeFile(path("WORK.CAT"), "old");
    CatalogReplacement r;
    ASSERT_TRUE(beginCatalogReplacement(path("WORK.CAT"), r));
    ASSERT_EQ(::write(r.fd, "partial", 7), 7);
    abandonCatalogReplacement(r);
    EXPECT_EQ(fileBytes(path("WORK.CAT")), "old");
    EXPECT_EQ(folderNames(), std::vector<std::string>{"WORK.CAT"});
}

} // namespace
} // namespace catfile

} // namespace velkor
