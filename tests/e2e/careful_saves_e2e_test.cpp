// The real program in tmux keeps every catalogue it did not mean to replace: a fresh start
// that saves over a catalogue it did not read, a save after another program changed the file,
// the recovery file handed back, and ends that say why.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "base/text.h"
#include "catalog/catalog.h"
#include "catalog/catalog_file_records.h"
#include "support/catalog_bytes.h"
#include "support/option_file_writer.h"
#include "support/program_steps.h"
#include "support/program_test.h"
#include "support/temp_tree.h"
#include "support/tmux_session.h"

namespace velkor {

namespace {

namespace fs = std::filesystem;
using namespace catfile;

// A file that cannot be opened reads as an empty string, so a comparison with expected bytes fails
// at the check instead of throwing. Binary mode keeps every byte as it stands on the disk.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Three volumes saved by earlier runs, each with a description of its own.
std::string threeVolumes() {
    // Every call builds the same bytes, so a test can hand the result to prepared() and call again
    // later for the expected contents of an untouched file.
    std::string bytes;
    for (const char* label : {"ONE", "TWO", "THREE"})
        bytes += volumeRecord(label) + descRecord(std::string("described ") + label) +
                 subdirRecord("\\") + fileRecord("OLD.TXT", 1);
    return bytes;
}

// Each test takes its session from prepared(), which only lays out the folder. The test starts the
// program itself, so it can still change files or choose its own command line first.
class CarefulSavesE2E : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // A skip in SetUp keeps the test body from running, so without tmux the tests count as
        // skipped and not as failed.
        if (!TmuxSession::available())
            GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
    }
    // A session whose drive C: is a folder of one file, the option file written, the
    // catalogue file given (none when empty).
    std::unique_ptr<TmuxSession> prepared(const std::string& catalogue) {
        auto s = std::make_unique<TmuxSession>(80, 25);
        fs::create_directories(s->folder() / "disk");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before anything starts. readFourthDrive waits for this file name as its sign that the
        // drive was read.
        std::ofstream(s->folder() / "disk" / "NEW.TXT") << "new\n";
        std::ofstream(s->folder() / "VELK.DRV") << "C: " << (s->folder() / "disk").string() << "\n";
        EXPECT_TRUE(writeTestOptionFile(s->folder() / "VELK.OPT"));
        if (!catalogue.empty())
            std::ofstream(s->folder() / "VELK.CAT", std::ios::binary) << catalogue;
        return s;
    }
    // From the main menu: drive C: read as FOURTH, back to the main menu.
    static void readFourthDrive(TmuxSession& s) {
        // An ASSERT here returns from this helper alone. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE so that the test stops too and does not type on into the wrong
        // screen.
        ASSERT_NO_FATAL_FAILURE(startUpdate(s, 'C', "FOURTH"));
        ASSERT_TRUE(s.waitForScreenText("NEW.TXT")) << s.dump();
        // Leaving takes two steps, Escape to the drive question and Escape again to the main menu.
        // Waiting between them makes sure the second key meets the screen it is meant for.
        s.sendKey("Escape");
        ASSERT_TRUE(s.waitForScreenText("Which drive")) << s.dump();
        s.sendKey("Escape");
        ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
    }
    // The labels and descriptions the catalogue file holds.
    static std::string heldIn(const fs::path& file) {
        // The file is read into this test process's own global catalogue, not that of the program
        // in tmux. Emptying it first keeps volumes from an earlier call out of the result.
        emptyCatalog();
        int fd = ::open(file.c_str(), O_RDONLY);
        // When the open fails, nothing is read and the result stays false, which skips the loop
        // below as well.
        bool read = fd >= 0 && readCatalogRecords(fd);
        if (fd >= 0)
            ::close(fd);
        std::string held;
        // The volume table counts from 1, so the last index is count() itself.
        for (int i = 1; read && i <= catalog.volumeTable.count(); ++i) {
            const VolumeRec* v = catalog.volumeTable[i];
            held += trimmedRight(v->name.view());
            if (v->description)
                held += "(" + trimmedRight(v->description->text.view()) + ")";
            held += " ";
        }
        // "?" marks a file that could not be opened or read; a readable catalogue without volumes
        // gives an empty string instead.
        return read ? held : "?";
    }
};

} // namespace

// The program starts without reading VELK.CAT, so memory holds FOURTH alone when it saves. Both
// ways to a save are tried, the menu first with N, then the quit with R, since N must leave the
// file whole for the second.
TEST_F(CarefulSavesE2E, AFreshStartAsksBeforeItSavesOverACatalogueItDidNotRead) {
    auto session = prepared(threeVolumes());
    TmuxSession& s = *session;
    ASSERT_TRUE(s.start());
    ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));
    ASSERT_NO_FATAL_FAILURE(readFourthDrive(s));
    // The 3 counts the volumes in the file, ONE, TWO and THREE; FOURTH, which is in memory, is not
    // among them.
    const std::string question = "VELK.CAT holds 3 volumes that are not in memory. Replace it? ";

    // N keeps the file byte for byte and goes back to the file name.
    s.sendText("S");
    ASSERT_TRUE(s.waitForScreenText("Drive, path and complete filename for saving?")) << s.dump();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForScreenText(question)) << s.dump();
    EXPECT_TRUE(s.waitForScreenText("[R]ead it and add this volume")) << s.dump();
    s.sendText("N");
    ASSERT_TRUE(s.waitForScreenText("Drive, path and complete filename for saving?")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
    EXPECT_EQ(bytesOf(s.folder() / "VELK.CAT"), threeVolumes());

    // The quit save asks the same.
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("Do you really want to quit VELKOR? ")) << s.dump();
    s.sendText("Y");
    ASSERT_TRUE(s.waitForScreenText("Do you want to save this catalog? ")) << s.dump();
    s.sendText("Y");
    ASSERT_TRUE(s.waitForScreenText("Drive, path and complete filename for saving?")) << s.dump();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForScreenText(question)) << s.dump();

    // R reads the file and adds the drive to it: all four, every description kept.
    s.sendText("R");
    EXPECT_EQ(s.waitForExit(), std::optional<int>(0)) << s.dump();
    // The volumes come back sorted by label, not in the order they were added. FOURTH has no
    // description and so no parentheses, and heldIn puts a space after each volume, the last
    // included.
    EXPECT_EQ(heldIn(s.folder() / "VELK.CAT"),
              "FOURTH ONE(described ONE) THREE(described THREE) TWO(described TWO) ");
}

TEST_F(CarefulSavesE2E, ASaveAfterAnotherProgramChangedTheFileAsksFirst) {
    auto session = prepared(threeVolumes());
    TmuxSession& s = *session;
    ASSERT_TRUE(s.start());
    ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));
    s.sendText("R");
    ASSERT_TRUE(s.waitForScreenText("Drive, path and complete filename for loading?")) << s.dump();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
    // The cron job: a --update of the same catalogue while the full screen holds it.
    const std::string update = "cd '" + s.folder().string() +
                               "' && '" VELKOR_BINARY "' --update C: --label CRON >/dev/null 2>&1";
    // The status is 0 only if both the cd and the update succeeded. The cd matters because the
    // command names no catalogue and the test expects the one in the session's folder to change.
    ASSERT_EQ(std::system(update.c_str()), 0);
    const std::string updated = bytesOf(s.folder() / "VELK.CAT");
    // Were the file unchanged, the question below would have no cause and the last comparison
    // would prove nothing.
    ASSERT_NE(updated, threeVolumes());
    ASSERT_NO_FATAL_FAILURE(readFourthDrive(s));
    s.sendText("S");
    ASSERT_TRUE(s.waitForScreenText("Drive, path and complete filename for saving?")) << s.dump();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForScreenText(
        "VELK.CAT was changed by another program since it was read. Replace it? "))
        << s.dump();
    s.sendText("N");
    ASSERT_TRUE(s.waitForScreenText("Drive, path and complete filename for saving?")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
    EXPECT_EQ(bytesOf(s.folder() / "VELK.CAT"), updated) << "the other program's update kept";
    // FOURTH is still unsaved in memory, so this exit has to turn the save down.
    ASSERT_NO_FATAL_FAILURE(quitWithoutSaving(s));
}

TEST_F(CarefulSavesE2E, TheRecoveryFileHandsBackItsCatalogueNameAndGoesOnceThatIsSaved) {
    auto session = prepared("");
    TmuxSession& s = *session;
    // exec puts the program in the shell's place, so the signal and the exit status below belong
    // to the program and not to a shell around it. Standard error goes to a file to keep it apart
    // from the screen.
    ASSERT_TRUE(s.startProgram("/bin/sh", {"-c", "exec '" VELKOR_BINARY "' 2>err.txt"}));
    ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));
    ASSERT_NO_FATAL_FAILURE(readFourthDrive(s));
    s.signal(SIGTERM);
    // A program ended by a signal reports 128 plus its number: SIGTERM is 15, so 143.
    EXPECT_EQ(s.waitForExit(), 128 + SIGTERM) << s.dump();
    EXPECT_EQ(bytesOf(s.folder() / "err.txt"), "velkor: unsaved changes were kept in VELK.SAV\n");
    const fs::path recovery = s.folder() / "VELK.SAV";
    const std::string recovered = bytesOf(recovery);
    // The label's length, 6, comes before its text: 1 + 1 + 6 makes the 8 bytes compared. The
    // literal is split because F is a hex digit, and "\x06F" would be read as one character.
    ASSERT_EQ(recovered.substr(0, 8), "V\x06"
                                      "FOURTH");

    // The next start in the same folder names it; read, the next save offers VELK.CAT.
    TmuxSession t(80, 25);
    const std::string restart = "cd '" + s.folder().string() + "' && exec '" VELKOR_BINARY "'";
    ASSERT_TRUE(t.startProgram("/bin/sh", {"-c", restart}));
    ASSERT_TRUE(t.waitForText(25, "Press [ENTER] to continue")) << t.dump();
    t.sendKey("Enter");
    ASSERT_TRUE(
        t.waitForScreenText("Unsaved changes were kept in VELK.SAV - read it with Read a catalog"))
        << t.dump();
    t.sendKey("Enter");
    ASSERT_TRUE(t.waitForText(5, "Main menu")) << t.dump();
    t.sendText("R");
    ASSERT_TRUE(t.waitForScreenText("Drive, path and complete filename for loading?")) << t.dump();
    t.sendText("VELK.SAV");
    t.sendKey("Enter");
    ASSERT_TRUE(t.waitForText(5, "Main menu")) << t.dump();
    t.sendText("S");
    ASSERT_TRUE(t.waitForScreenText("Drive, path and complete filename for saving?")) << t.dump();
    // The space after the name shows that the field ends there. The name offered is the
    // catalogue's, although the file just read was VELK.SAV.
    EXPECT_NE(t.row(16).find("VELK.CAT "), std::string::npos) << t.dump();
    t.sendKey("Enter");
    ASSERT_TRUE(t.waitForText(5, "Main menu")) << t.dump();
    // The recovery file has the format of a catalogue, so reading it and saving again gives the
    // same bytes.
    EXPECT_EQ(bytesOf(s.folder() / "VELK.CAT"), recovered);
    EXPECT_FALSE(fs::exists(recovery)) << "saved where it belongs, the recovery file goes";
    t.sendKey("Escape");
    ASSERT_TRUE(t.waitForScreenText("Do you really want to quit VELKOR? ")) << t.dump();
    t.sendText("Y");
    EXPECT_EQ(t.waitForExit(), std::optional<int>(0)) << "saved: no question" << t.dump();
}

// Makes a folder take no new file for its lifetime: read-only, or immutable for the
// superuser, whom permissions do not stop.
class ClosedFolder {
  public:
    // Closing can fail, for example where the file system knows no immutable flag. The constructor
    // only records that, and the test asks closed() before it relies on it.
    explicit ClosedFolder(const fs::path& folder) : folder_(folder) {
        closed_ = ::geteuid() == 0 ? run("chattr +i") : ::chmod(folder.c_str(), 0555) == 0;
    }
    // The folder must be open again before its owner removes it. An instance therefore has to be
    // declared after the session, so that it is destroyed first.
    ~ClosedFolder() {
        if (::geteuid() == 0)
            run("chattr -i");
        else
            ::chmod(folder_.c_str(), 0755);
    }
    bool closed() const { return closed_; }

  private:
    bool run(const std::string& command) {
        return std::system((command + " '" + folder_.string() + "' 2>/dev/null").c_str()) == 0;
    }
    fs::path folder_;
    bool closed_ = false;
};

TEST_F(CarefulSavesE2E, ACatalogueFolderThatTakesNoFileSendsTheRecoveryToTheStateFolder) {
    auto session = prepared("");
    TmuxSession& s = *session;
    TempTree state;
    // Both error files are made while the folder still takes new ones; afterwards the shell can
    // only append to files that exist.
    std::ofstream(s.folder() / "err.txt").flush();
    std::ofstream(s.folder() / "err2.txt").flush();
    ClosedFolder closed(s.folder());
    if (!closed.closed())
        GTEST_SKIP() << "the folder cannot be closed to new files here";
    // The text ends in the append operator, so each start adds the name of its own error file.
    // XDG_STATE_HOME is set for the program alone and points the state folder into a temporary
    // tree.
    const std::string run = "cd '" + s.folder().string() + "' && XDG_STATE_HOME='" + state.root() +
                            "' exec '" VELKOR_BINARY "' 2>>";
    ASSERT_TRUE(s.startProgram("/bin/sh", {"-c", run + "err.txt"}));
    ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));
    ASSERT_NO_FATAL_FAILURE(readFourthDrive(s));
    s.signal(SIGTERM);
    EXPECT_EQ(s.waitForExit(), 128 + SIGTERM) << s.dump();
    EXPECT_FALSE(fs::exists(s.folder() / "VELK.SAV"));
    fs::path kept;
    // The full file name is not known beforehand, so the entry is taken from the folder and only
    // its ending is checked.
    for (const auto& e : fs::directory_iterator(fs::path(state.root()) / "velkor"))
        kept = e.path();
    ASSERT_FALSE(kept.empty()) << "nothing in the state folder";
    EXPECT_TRUE(kept.filename().string().ends_with("-VELK.SAV")) << kept;
    EXPECT_EQ(bytesOf(kept).substr(0, 8), "V\x06"
                                          "FOURTH");
    EXPECT_EQ(bytesOf(s.folder() / "err.txt"),
              "velkor: unsaved changes were kept in " + kept.string() + "\n");

    // The next start names it, on the screen and on standard error as it ends.
    TmuxSession t(80, 25);
    ASSERT_TRUE(t.startProgram("/bin/sh", {"-c", run + "err2.txt"}));
    ASSERT_TRUE(t.waitForText(25, "Press [ENTER] to continue")) << t.dump();
    t.sendKey("Enter");
    // Only 30 characters of the path are looked for: with the 29 before them that makes 59, which
    // fits a row of 80. The whole path is checked in err2.txt below.
    ASSERT_TRUE(t.waitForScreenText("Unsaved changes were kept in " + kept.string().substr(0, 30)))
        << t.dump();
    t.sendKey("Enter");
    ASSERT_TRUE(t.waitForText(5, "Main menu")) << t.dump();
    t.sendKey("Escape");
    ASSERT_TRUE(t.waitForScreenText("Do you really want to quit VELKOR? ")) << t.dump();
    t.sendText("Y");
    EXPECT_EQ(t.waitForExit(), std::optional<int>(0)) << t.dump();
    EXPECT_EQ(bytesOf(s.folder() / "err2.txt"), "velkor: Unsaved changes were kept in " +
                                                    kept.string() +
                                                    " - read it with Read a catalog\n");
}

TEST_F(CarefulSavesE2E, AMalformedOptionFileStaysOnTheScreenUntilAKeyAndIsNamedOnExit) {
    auto session = prepared("");
    TmuxSession& s = *session;
    std::string text = optionFileText();
    // Line 8, the text mode, holds no number.
    std::size_t at = 0;
    for (int line = 1; line < 8; ++line)
        at = text.find("\r\n", at) + 2;
    // Only the text up to the line end is replaced, so the lines after it keep their numbers.
    text.replace(at, text.find("\r\n", at) - at, "notanumber");
    std::ofstream(s.folder() / "VELK.OPT", std::ios::binary) << text;
    ASSERT_TRUE(s.startProgram("/bin/sh", {"-c", "exec '" VELKOR_BINARY "' 2>err.txt"}));
    ASSERT_TRUE(s.waitForScreenText("Error reading VELK.OPT")) << s.dump();
    ASSERT_TRUE(s.waitForScreenText("Press any key to end VELKOR")) << s.dump();
    // Half a second without an exit shows that the program waits for the key and does not leave by
    // itself.
    EXPECT_FALSE(s.waitForExit(std::chrono::milliseconds(500)).has_value()) << "gone unread";
    EXPECT_TRUE(s.waitForScreenText("Error reading VELK.OPT")) << s.dump();
    s.sendText("x");
    EXPECT_EQ(s.waitForExit(), std::optional<int>(1)) << s.dump();
    EXPECT_EQ(bytesOf(s.folder() / "err.txt"), "velkor: Error reading VELK.OPT\n");
}

} // namespace velkor
