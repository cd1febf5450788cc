// Typed file names resolved against the case-sensitive files of the host.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host_files.h"
#include "support/program_test.h"

namespace velkor {

namespace fs = std::filesystem;

class HostFilesTest : public ProgramTest {
  protected:
    void SetUp() override {
        // The base set-up runs first, as the tests also use what it prepares.
        ProgramTest::SetUp();
        root = fs::temp_directory_path() /
               ("velkor_host_files_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The test's name keeps the folders of the tests apart, and clearing the folder first
        // removes what an interrupted run left.
        fs::remove_all(root);
        // Data and data, like VELK.OPT and velk.opt below, differ only in case, so this needs a
        // case-sensitive filesystem.
        fs::create_directories(root / "Data");
        fs::create_directories(root / "data");
        fs::create_directories(root / "Cats" / "Old");
        std::ofstream(root / "Data" / "Velk.cat") << "x";
        std::ofstream(root / "Cats" / "Old" / "disks.CAT") << "x";
        std::ofstream(root / "VELK.OPT") << "x";
        std::ofstream(root / "velk.opt") << "x";
        base = root.string();
        previous = fs::current_path();
    }
    void TearDown() override {
        // The current directory belongs to the whole process: it is put back for later tests, and
        // before the folder it may stand in is removed.
        fs::current_path(previous);
        fs::remove_all(root);
    }
    fs::path root;
    std::string base;
    fs::path previous;
};

TEST_F(HostFilesTest, ComponentsMatchExactlyOrElseIgnoringCase) {
    // Each component is settled in turn. For /Velk.Opt nothing matches exactly, and VELK.OPT wins
    // over velk.opt as V (0x56) sorts before v (0x76). For /CATS/NEW.CAT the first part becomes
    // Cats, and the second, matching nothing, stays as typed. Empty components are dropped.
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
    for (const Case& c : cases)
        EXPECT_EQ(resolveHostPath(base + c.typed), base + c.expected) << c.typed;
}

TEST_F(HostFilesTest, RelativeNamesResolveInTheCurrentDirectory) {
    // A relative name gives a relative result, without the current directory put before it.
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
    tp->drives.roots.emplace('C', std::string(1, '/'));
    // A name without a separator after the colon, such as D:VELK.OPT, also starts at the drive's
    // root. With C mapped to the host's root, the whole path of the test folder can follow the
    // letter.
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
    for (const Case& c : cases)
        EXPECT_EQ(resolveHostPath(c.typed), c.expected) << c.typed;
}

} // namespace velkor
