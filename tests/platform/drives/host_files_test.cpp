// Typed file names resolved against the case-sensitive files of the host.
#include <filesystem>
#include <string>

#include "platform/drives/host_files.h"
#include "support/program_test.h"
#include "support/temp_tree.h"

namespace velkor {

namespace fs = std::filesystem;

// Checks how resolveHostPath turns typed names into paths of real files whose names may differ in
// case. Every test gets a tree with pairs that differ only in case, so the choice between
// candidates shows as well. Names are tried with an absolute path, relative to the current folder
// and with a drive letter, and the result is compared as text. The current folder is shared by the
// whole process, so it is remembered when the fixture is built and put back in TearDown.
class HostFilesTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        tree.dir("data");
        tree.write("Data/Velk.cat", "x");
        tree.write("Cats/Old/disks.CAT", "x");
        tree.write("VELK.OPT", "x");
        tree.write("velk.opt", "x");
    }
    void TearDown() override { fs::current_path(previous); }
    TempTree tree;
    fs::path root = tree.root();
    std::string base = tree.root();
    fs::path previous = fs::current_path();
};

TEST_F(HostFilesTest, ComponentsMatchExactlyOrElseIgnoringCase) {
    struct Case {
        std::string typed;
        std::string expected;
    } cases[] = {
        {"/Data/Velk.cat", "/Data/Velk.cat"},
        {"/data", "/data"},                                // exact match wins
        {"/DATA/VELK.CAT", "/Data/Velk.cat"},              // first in byte order: Data before data
        {"\\CATS\\OLD\\DISKS.CAT", "/Cats/Old/disks.CAT"}, // backslashes separate too
        {"/cats\\old/Disks.cat", "/Cats/Old/disks.CAT"},
        {"/VELK.OPT", "/VELK.OPT"},
        {"/Velk.Opt", "/VELK.OPT"},
        {"/CATS/NEW.CAT", "/Cats/NEW.CAT"},         // a file to create keeps its typed name
        {"/NEWDIR/SUB/X.CAT", "/NEWDIR/SUB/X.CAT"}, // and so does everything after it
        {"/CATS//OLD/", "/Cats/Old"},
    };
    // The tree's own path is typed exactly, so only the part after it is up for matching. For
    // /Velk.Opt neither file matches exactly, and VELK.OPT wins because upper-case letters come
    // first in byte order.
    for (const Case& c : cases)
        EXPECT_EQ(resolveHostPath(base + c.typed), base + c.expected) << c.typed;
}

TEST_F(HostFilesTest, RelativeNamesResolveInTheCurrentDirectory) {
    // Must precede the lookups, which read the current folder. Their results stay relative:
    // nothing is put in front of them.
    fs::current_path(root);
    struct Case {
        const char* typed;
        const char* expected;
    } cases[] = {
        {"DATA\\VELK.CAT", "Data/Velk.cat"},
        {"velk.opt", "velk.opt"},
        {"CATS\\OLD\\DISKS.CAT", "Cats/Old/disks.CAT"},
        {"NEW.OPT", "NEW.OPT"},
        {"..\\", ".."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveHostPath(c.typed), c.expected) << c.typed;
}

TEST_F(HostFilesTest, DriveLetterStartsAtTheRootOfTheDrive) {
    tp->drives.roots['D'] = base;
    // A root that is just a slash must not lead to a doubled one: C: followed by the tree's path
    // gives that path unchanged.
    tp->drives.roots.emplace('C', std::string(1, '/'));
    struct Case {
        std::string typed;
        std::string expected;
    } cases[] = {
        {"D:\\DATA\\VELK.CAT", base + "/Data/Velk.cat"},
        {"d:/cats/old/disks.cat", base + "/Cats/Old/disks.CAT"},
        {"D:VELK.OPT", base + "/VELK.OPT"},
        {"D:\\NEW.OPT", base + "/NEW.OPT"},
        {"C:" + base + "/DATA", base + "/Data"},
        {"Q:\\VELK.OPT", ""}, // not mapped: nothing to open or create
    };
    // D:VELK.OPT without a separator also starts at the drive's root, as there is no current
    // folder per drive.
    for (const Case& c : cases)
        EXPECT_EQ(resolveHostPath(c.typed), c.expected) << c.typed;
}

} // namespace velkor
