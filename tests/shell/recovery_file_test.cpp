// Where the recovery file goes when the catalogue's folder takes no file, and how it is found
// again: the state folder, then a private file in /tmp.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "base/options.h"
#include "catalog/catalog_file_support.h"
#include "shell/recovery_file.h"
#include "support/catalog_builder.h"

namespace velkor {

namespace catfile {
namespace {

// A folder that takes no new file while this lives: read-only, or immutable for the superuser.
class ClosedFolder {
  public:
    explicit ClosedFolder(const std::string& folder) : folder_(folder) {
        closed_ = ::geteuid() == 0 ? run("chattr +i") : ::chmod(folder.c_str(), 0555) == 0;
    }
    ~ClosedFolder() {
        if (::geteuid() == 0)
            run("chattr -i");
        else
            ::chmod(folder_.c_str(), 0755);
    }
    bool closed() const { return closed_; }

  private:
    bool run(const std::string& command) {
        return std::system((command + " '" + folder_ + "' 2>/dev/null").c_str()) == 0;
    }
    std::string folder_;
    bool closed_ = false;
};

class RecoveryFileTest : public CatalogFileTest {
  protected:
    void SetUp() override {
        CatalogFileTest::SetUp();
        addFile(addVolume("WORK")->firstSubdir, "A.TXT", 5);
        ::mkdir(path("closed").c_str(), 0755);
        options.catalogFileName = path("closed/VELK.CAT");
    }
};

TEST_F(RecoveryFileTest, WithNoFolderButTmpTakingItAPrivateFileThereIsWrittenAndFound) {
    ClosedFolder closed(path("closed"));
    if (!closed.closed())
        GTEST_SKIP() << "the folder cannot be closed to new files here";
    // The state folder cannot be made either: its parent is a plain file.
    writeFile(path("state"), "not a folder");
    tp->environment.vars["XDG_STATE_HOME"] = path("state");
    std::string place;
    ASSERT_TRUE(writeRecoveryFile(&place));
    EXPECT_TRUE(place.starts_with("/tmp/velkor-")) << place;
    EXPECT_TRUE(place.ends_with(".SAV")) << place;
    struct stat st;
    ASSERT_EQ(::stat(place.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "private to the user";
    EXPECT_EQ(fileBytes(place).substr(0, 6), "V\x04WORK");
    EXPECT_EQ(foundRecoveryFile(), place);
    EXPECT_EQ(recoveryFileNotice(),
              "Unsaved changes were kept in " + place + " - read it with Read a catalog");
    // A second end gets a name of its own, never a predictable one.
    std::string again;
    ASSERT_TRUE(writeRecoveryFile(&again));
    EXPECT_NE(again, place);
    ::unlink(place.c_str());
    ::unlink(again.c_str());
}

TEST_F(RecoveryFileTest, TheStateFolderComesBeforeTmpAndIsMadeWhenMissing) {
    ClosedFolder closed(path("closed"));
    if (!closed.closed())
        GTEST_SKIP() << "the folder cannot be closed to new files here";
    struct Case {
        std::string xdg; // empty, or not a full path: the home folder's .local/state
        std::string folder;
    } cases[] = {
        {path("state"), path("state/velkor/")},
        {"", path("home/.local/state/velkor/")},
        {"relative/ignored", path("home/.local/state/velkor/")},
    };
    for (const Case& c : cases) {
        tp->environment.vars["XDG_STATE_HOME"] = c.xdg;
        tp->environment.vars["HOME"] = path("home");
        std::string place;
        ASSERT_TRUE(writeRecoveryFile(&place)) << c.xdg;
        EXPECT_TRUE(place.starts_with(c.folder)) << place;
        EXPECT_TRUE(place.ends_with("-VELK.SAV")) << place;
        EXPECT_EQ(foundRecoveryFile(), place) << c.xdg;
        ::unlink(place.c_str());
    }
}

} // namespace
} // namespace catfile

} // namespace velkor
