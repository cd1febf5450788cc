// The drive read on worker threads gives what the read on one thread gives: the same
// catalogue file byte for byte, the same questions and the same screens, over a tree with
// left-out subdirectories, archives, an unreadable folder and files that vanish as it is read.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "archives/archive_builders.h"
#include "catalog/catalog_file_records.h"
#include "platform/platform.h"
#include "update/update_test_support.h"

namespace velkor {

namespace {

// Drive C: as the test platform's, where listing a directory makes the archive in it vanish
// before the merge opens it, and one folder cannot be read.
class VanishingDrives : public TestDrives {
  public:
    int listDirectory(char letter, std::string_view dosPath,
                      std::vector<DirEntry>& entries) override {
        int code = TestDrives::listDirectory(letter, dosPath, entries);
        for (const auto& [directory, host] : vanishing)
            if (dosPath == directory)
                ::unlink(host.c_str());
        return code;
    }
    // The DOS path of a directory and the host path of the file that vanishes when it is listed.
    std::vector<std::pair<std::string, std::string>> vanishing;
};

class ReadAheadTest : public UpdateTest {
  protected:
    void SetUp() override {
        UpdateTest::SetUp();
        drives.roots = tp->drives.roots;
        drives.labels = tp->drives.labels;
        drives.listingCodes["C:\\T3\\D1\\"] = DriveAccessDenied;
        platform().drives = &drives;
    }
    void TearDown() override {
        platform().drives = &tp->drives;
        UpdateTest::TearDown();
    }

    // A tree wide and deep enough that the workers run ahead of the walk, each file dated the
    // same on every run.
    void makeTree() {
        const std::time_t when = 1600000000;
        const std::string zip = zipArchive({{"INSIDE.TXT", "inside"}, {"SECOND.DOC", "more"}});
        drives.vanishing.clear();
        for (int t = 0; t < 6; ++t)
            for (int d = 0; d < 5; ++d) {
                std::string dir = "T" + std::to_string(t) + "/D" + std::to_string(d);
                for (int f = 0; f < 12; ++f)
                    tree.file(dir + "/A long file name " + std::to_string(f) + ".text", f, when);
                for (const char* name : {"/PACK.ZIP", "/GONE.ZIP"}) {
                    tree.write(dir + name, zip);
                    tree.touch(dir + name, when);
                }
                drives.vanishing.emplace_back("\\T" + std::to_string(t) + "\\D" +
                                                  std::to_string(d) + "\\",
                                              tree.path(dir + "/GONE.ZIP"));
                tree.file(dir + "/.hidden/inside.txt", 3, when); // a hidden subdirectory
                tree.file(dir + "/deep/deeper/a folder name long enough to nest too deeply/"
                                "and deeper still/x.txt",
                          1, when);
            }
    }

    struct Outcome {
        std::string catalogFile;
        std::vector<std::string> asked;
        std::vector<std::string> screens;
    };

    Outcome readWith(const std::string& threads) {
        makeTree();
        resetProgram();
        options.showFilesWhileReading = true;
        tp->environment.vars["VELKOR_THREADS"] = threads;
        rules.clear();
        asked.clear();
        Outcome out;
        onEachKey = [&out] {
            std::string shown;
            for (int row = 1; row <= screen.rows; ++row)
                shown += screenRowText(row) + "\n";
            out.screens.push_back(shown);
        };
        // The first subdirectory asked about is read and more are asked about; the second is
        // left out; the third is read and nothing more is asked.
        on("include sub-directory", {"Y", "N", "Y"});
        on("Will there be any more", {"Y", "N"});
        run();
        out.asked = asked;
        std::string file = tree.path("../catalog-" + threads + ".cat");
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_TRUE(fd >= 0 && writeCatalogRecords(fd));
        ::close(fd);
        out.catalogFile = fileBytes(file);
        ::unlink(file.c_str());
        return out;
    }

    VanishingDrives drives;
};

TEST_F(ReadAheadTest, EightThreadsGiveTheCatalogueQuestionsAndScreensOfOne) {
    Outcome one = readWith("1");
    Outcome eight = readWith("8");
    ASSERT_GT(one.catalogFile.size(), 1000u);
    EXPECT_TRUE(one.catalogFile == eight.catalogFile) << "the catalogue files differ";
    EXPECT_EQ(one.asked, eight.asked);
    ASSERT_EQ(one.screens.size(), eight.screens.size());
    for (std::size_t k = 0; k < one.screens.size(); ++k)
        EXPECT_EQ(one.screens[k], eight.screens[k]) << "at key " << k;
}

} // namespace

} // namespace velkor
