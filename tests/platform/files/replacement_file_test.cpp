// Replacing a host file through a temporary file, and reading and writing whole files.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/files/replacement_file.h"
#include "platform/files/whole_file.h"
#include "support/temp_tree.h"

namespace velkor {

namespace {

class ReplacementFileTest : public ::testing::Test {
  protected:
    std::string path(const std::string& name) const { return tree.path(name); }
    // The entries of the folder, sorted: a temporary file left behind shows here.
    std::vector<std::string> folderNames() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(tree.root()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    TempTree tree;
};

// Bytes written beyond limit are refused, as on a full disk.
class FileSizeLimit {
  public:
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process, so the signal is dealt with before the limit drops.
    explicit FileSizeLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        struct rlimit small = saved_;
        // Only the soft limit changes. The hard limit stays as saved, so a process without special
        // rights can raise the soft one again.
        small.rlim_cur = limit;
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    // The limit goes up first; with the old handler back while the limit was still small, a write
    // could end the process.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    struct rlimit saved_;
    void (*oldHandler_)(int);
};

TEST_F(ReplacementFileTest, ACommitLeavesTheNewContentsAndNoTemporaryFile) {
    writeFile(path("WORK.CAT"), "old contents, longer than the new ones");
    // A mode unlike the usual 0600 or 0644 of a new file, so that finding it afterwards shows it
    // was carried over.
    ASSERT_EQ(::chmod(path("WORK.CAT").c_str(), 0640), 0);
    ReplacementFile r;
    ASSERT_TRUE(beginReplacement(path("WORK.CAT"), r));
    EXPECT_EQ(fileBytes(path("WORK.CAT")), "old contents, longer than the new ones")
        << "the old file stays until the commit";
    ASSERT_TRUE(writeAll(r.fd, "new"));
    ASSERT_TRUE(commitReplacement(r));
    // The -1 marks the replacement as finished; the same object is handed to abandonReplacement
    // below.
    EXPECT_EQ(r.fd, -1);
    EXPECT_EQ(fileBytes(path("WORK.CAT")), "new");
    struct stat st;
    ASSERT_EQ(::stat(path("WORK.CAT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the old file's permissions";
    EXPECT_EQ(folderNames(), std::vector<std::string>{"WORK.CAT"});
    abandonReplacement(r); // after a commit this must not touch the new file
    EXPECT_EQ(fileBytes(path("WORK.CAT")), "new");
}

TEST_F(ReplacementFileTest, AnAbandonedReplacementKeepsTheOldFileByteForByte) {
    // The explicit length carries the string past its embedded NUL. The 14 bytes are the 13
    // characters written out and the literal's closing NUL.
    const std::string old("old\0\r\n\x1A bytes", 14);
    writeFile(path("WORK.CAT"), old);
    ReplacementFile r;
    ASSERT_TRUE(beginReplacement(path("WORK.CAT"), r));
    ASSERT_TRUE(writeAll(r.fd, "partial"));
    abandonReplacement(r);
    EXPECT_EQ(fileBytes(path("WORK.CAT")), old);
    EXPECT_EQ(folderNames(), std::vector<std::string>{"WORK.CAT"});
}

TEST_F(ReplacementFileTest, AFailedWriteKeepsTheOldFileOrItsAbsence) {
    const std::string old = "the file written before";
    writeFile(path("OLD.OPT"), old);
    std::string big(100000, 'x');
    bool replaced, created;
    {
        // The limit covers the whole process, test output to a file included, so the results are
        // kept in variables and checked only after this block has restored it.
        FileSizeLimit limit(20);
        replaced = writeWholeFile(path("OLD.OPT"), big);
        created = writeWholeFile(path("NEW.OPT"), big);
    }
    EXPECT_FALSE(replaced);
    EXPECT_FALSE(created);
    EXPECT_EQ(fileBytes(path("OLD.OPT")), old);
    EXPECT_EQ(folderNames(), std::vector<std::string>{"OLD.OPT"}) << "no temporary file left";
}

TEST_F(ReplacementFileTest, OnlyAPlainFileIsReadOrReplaced) {
    ASSERT_EQ(::mkdir(path("FOLDER.CAT").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(path("PIPE.CAT").c_str(), 0644), 0);
    // The pipe has no writer, so a plain blocking open would wait for ever, and /dev/zero has no
    // end, so a read to the end would never finish.
    for (std::string name :
         {path("FOLDER.CAT"), path("PIPE.CAT"), std::string("/dev/zero"), path("MISSING.CAT")}) {
        EXPECT_EQ(openFileForReading(name), -1) << name; // a pipe must not block
        std::string out = "kept";
        EXPECT_EQ(readWholeFile(name, out), WholeFileRead::CannotOpen) << name;
        EXPECT_EQ(out, "kept");
        ReplacementFile r;
        // A missing file cannot be read but may well be created, so the refusals to write are not
        // expected of it.
        if (name != path("MISSING.CAT")) {
            EXPECT_FALSE(beginReplacement(name, r)) << name;
            EXPECT_FALSE(writeWholeFile(name, "x")) << name;
        }
    }
    ReplacementFile r;
    EXPECT_FALSE(beginReplacement(path("NOFOLDER/X.CAT"), r));
    EXPECT_FALSE(beginReplacement("", r));
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"FOLDER.CAT", "PIPE.CAT"}));
}

TEST_F(ReplacementFileTest, SavingThroughALinkReplacesTheFileItNames) {
    writeFile(path("REAL.CAT"), "old");
    // The target is relative and is looked up in the link's own folder, whatever the current
    // directory is.
    ASSERT_EQ(::symlink("REAL.CAT", path("LINK.CAT").c_str()), 0);
    ReplacementFile r;
    ASSERT_TRUE(beginReplacement(path("LINK.CAT"), r));
    ASSERT_EQ(::write(r.fd, "new", 3), 3);
    ASSERT_TRUE(commitReplacement(r));
    EXPECT_EQ(fileBytes(path("REAL.CAT")), "new");
    struct stat st;
    // lstat looks at the link itself; stat would follow it and could not tell a kept link from a
    // plain file put in its place.
    ASSERT_EQ(::lstat(path("LINK.CAT").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"LINK.CAT", "REAL.CAT"}));
}

TEST_F(ReplacementFileTest, AWholeFileIsWrittenAndReadBackByteForByte) {
    // Larger than one read buffer, with every byte value in it.
    std::string bytes;
    // This gives 12295 bytes: three blocks of 4096 and a short rest of 7. As 7 and 256 share no
    // factor, i * 7 % 256 goes through all 256 values before it repeats: 0, 7, ... 252, 3 and so
    // on.
    for (int i = 0; i < 3 * 4096 + 7; ++i)
        bytes += static_cast<char>(i * 7 % 256);
    ASSERT_TRUE(writeWholeFile(path("DATA.BIN"), bytes));
    // The old contents of out must be replaced, not added to.
    std::string out = "left over";
    ASSERT_EQ(readWholeFile(path("DATA.BIN"), out), WholeFileRead::Ok);
    EXPECT_EQ(out, bytes);
    // Writing nothing must leave an empty file in place of the long one, and reading an empty file
    // is a success.
    ASSERT_TRUE(writeWholeFile(path("DATA.BIN"), ""));
    ASSERT_EQ(readWholeFile(path("DATA.BIN"), out), WholeFileRead::Ok);
    EXPECT_EQ(out, "");
    EXPECT_EQ(folderNames(), std::vector<std::string>{"DATA.BIN"});
}

// The id of a process that has just ended.
pid_t endedProcess() {
    // The child leaves through _exit, so it does not run the exit handlers or flush the output
    // buffers it shares in copy with the test program.
    pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // Once waitpid has collected the child its id names no process; until then it would remain as
    // a zombie and its id would still count as in use.
    return child;
}

TEST_F(ReplacementFileTest, ASaveRemovesTheTemporaryFileOfASaveKilledPartWay) {
    writeFile(path("WORK.CAT"), "old");
    const std::string gone = std::to_string(endedProcess());
    // The name carries the id of the process that wrote it, between the file's name and a number.
    // That id decides whether the file is a leftover or still in use.
    const std::string stale = ".WORK.CAT." + gone + ".0.tmp";
    const std::string running = ".WORK.CAT.1.0.tmp"; // init runs as long as the system does
    writeFile(path(stale), std::string(100000, 'x'));
    writeFile(path(running), "being written");
    ReplacementFile r;
    ASSERT_TRUE(beginReplacement(path("WORK.CAT"), r));
    ASSERT_TRUE(writeAll(r.fd, "new"));
    ASSERT_TRUE(commitReplacement(r));
    // The running save's file is kept, and it sorts first because a dot comes before W.
    EXPECT_EQ(folderNames(), (std::vector<std::string>{running, "WORK.CAT"}));
}

TEST_F(ReplacementFileTest, AReplacedFileKeepsItsOwnerGroupAndMode) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser may give a file to another owner";
    writeFile(path("OWNED.CAT"), "old");
    // The test runs as the superuser here, so a new file would belong to user 0; finding 65534
    // afterwards means that the owner was copied.
    ASSERT_EQ(::chown(path("OWNED.CAT").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path("OWNED.CAT").c_str(), 02640), 0);
    ASSERT_TRUE(writeWholeFile(path("OWNED.CAT"), "new"));
    struct stat st;
    ASSERT_EQ(::stat(path("OWNED.CAT").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    // The mask 07777 takes in the set-group-id bit 02000, which 0777 would hide.
    EXPECT_EQ(st.st_mode & 07777, 02640u) << "set after the owner, which clears set-id bits";
    EXPECT_EQ(fileBytes(path("OWNED.CAT")), "new");
}

} // namespace

} // namespace velkor
