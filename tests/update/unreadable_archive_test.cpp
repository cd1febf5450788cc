// An archive of the drive that cannot be opened is an archive that cannot be read: reported,
// catalogued without members (or with the members the catalogue held), and the scan goes on.
#include <unistd.h>

#include <fstream>
#include <set>
#include <string>

#include "archives/archive_builders.h"
#include "base/text.h"
#include "platform/platform.h"
#include "update/update_test_support.h"

namespace velkor {

namespace {

// Drive C: as the test platform's, where the archives named in locked cannot be opened, as
// a file the user may not read (the tests may run as root, whom no permission stops).
class LockingDrives : public TestDrives {
  public:
    std::unique_ptr<ByteSource> openFile(char letter, std::string_view dosPath,
                                         std::string_view shortName) override {
        if (locked.count(std::string(shortName)))
            return nullptr;
        return TestDrives::openFile(letter, dosPath, shortName);
    }
    std::set<std::string> locked;
};

class UnreadableArchiveTest : public UpdateTest {
  protected:
    void SetUp() override {
        UpdateTest::SetUp();
        drives.roots = tp->drives.roots;
        drives.labels = tp->drives.labels;
        platform().drives = &drives;
        on("Error reading ", {"\r"});
    }
    void TearDown() override {
        platform().drives = &tp->drives;
        UpdateTest::TearDown();
    }
    void archive(const std::string& name, const std::vector<std::string>& members) {
        std::vector<ArcEntry> entries;
        for (const std::string& m : members)
            entries.emplace_back(m, "data of " + m);
        tree.file(name);
        std::ofstream(tree.path(name), std::ios::binary) << arcArchive(entries);
    }
    static std::vector<std::string> memberNames(const SubdirRec* s, std::string_view file) {
        std::vector<std::string> out;
        for (const FileRec* f = s->firstFile; f; f = f->next)
            if (trimmedRight(f->name.view()) == file)
                for (const FileRec* m = f->firstMember; m; m = m->next)
                    out.emplace_back(trimmedRight(m->name.view()));
        return out;
    }
    int errorsShown() const {
        for (const Rule& rule : rules)
            if (rule.text == "Error reading ")
                return rule.used;
        return 0;
    }
    LockingDrives drives;
};

} // namespace

TEST_F(UnreadableArchiveTest, ItIsReportedKeptAsTheCatalogueHeldItAndTheScanGoesOn) {
    archive("old.arc", {"ONE.TXT", "TWO.TXT"});
    tree.file("sub/a.txt", 1);
    run();
    VolumeRec* v = volume("WORK");
    ASSERT_TRUE(v);
    EXPECT_EQ(memberNames(subdir(v, "\\"), "OLD.ARC"),
              (std::vector<std::string>{"ONE.TXT", "TWO.TXT"}));
    EXPECT_EQ(errorsShown(), 0);
    const std::vector<std::string> before = files(subdir(v, "\\"));

    // OLD.ARC grew and NEW.ARC came, neither may be read; SUB gets a file.
    archive("old.arc", {"ONE.TXT", "TWO.TXT", "THREE.TXT"});
    archive("new.arc", {"N.TXT"});
    tree.file("sub/b.txt", 2);
    drives.locked = {"OLD.ARC", "NEW.ARC"};
    rules.clear();
    on("Error reading ", {"\r"});
    std::vector<std::string> warnings;
    onEachKey = [&] {
        for (int row = 1; row <= 25; ++row)
            if (screenRow(row).find("Error reading ") != std::string::npos)
                warnings.push_back(std::string(trimmedRight(screenRow(row))));
    };
    run();
    EXPECT_EQ(errorsShown(), 2);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Error reading NEW.ARC"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("Error reading OLD.ARC"), std::string::npos) << warnings[1];
    v = volume("WORK");
    SubdirRec* root = subdir(v, "\\");
    EXPECT_EQ(memberNames(root, "OLD.ARC"), (std::vector<std::string>{"ONE.TXT", "TWO.TXT"}));
    EXPECT_TRUE(memberNames(root, "NEW.ARC").empty());
    std::vector<std::string> now = files(root);
    EXPECT_EQ(now[1], before[0]) << "OLD.ARC keeps its stored size";
    EXPECT_EQ(files(subdir(v, "\\SUB\\")), (std::vector<std::string>{"A.TXT 1", "B.TXT 2"}));
    EXPECT_TRUE(allUnchanged());
}

} // namespace velkor
