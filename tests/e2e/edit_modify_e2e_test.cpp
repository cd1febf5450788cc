// The real program in tmux: a file's keywords and description changed from the list of the
// files read with [F9] and [F8], the catalogue saved, and the saved file read back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "catalog/catalog.h"
#include "catalog/catalog_file_records.h"
#include "platform/files/whole_file.h"
#include "shell/reset_program.h"
#include "support/option_file_writer.h"
#include "support/program_steps.h"
#include "support/test_platform.h"
#include "support/tmux_session.h"

namespace velkor {

namespace fs = std::filesystem;

namespace {

// Drives one edit through the screens and then checks it in the saved file, not just on the
// display. SetUp prepares a folder with two files and starts the program in it; the test edits the
// second file, saves, quits, and loads VELK.CAT into the test process's own catalogue. The two
// processes share nothing but that file, so the program has to end before it is read.
class EditModifyE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the null session is not used
        // there.
        if (!TmuxSession::available())
            GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
        session = std::make_unique<TmuxSession>(80, 25);
        fs::path disk = session->folder() / "disk";
        fs::create_directories(disk);
        // Two files, so that the test can show that editing one leaves the other without keyword
        // or description.
        std::ofstream(disk / "NOTES.TXT") << "some notes\n";
        std::ofstream(disk / "README.TXT") << "read me first\n";
        std::ofstream(session->folder() / "VELK.DRV") << "C: " << disk.string() << "\n";
        ASSERT_TRUE(writeTestOptionFile(session->folder() / "VELK.OPT"));
        ASSERT_TRUE(session->start());
    }
    std::unique_ptr<TmuxSession> session;
};

TEST_F(EditModifyE2E, KeywordAndDescriptionGivenWithF8AreSavedInTheCatalogue) {
    TmuxSession& s = *session;
    ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));
    ASSERT_NO_FATAL_FAILURE(startUpdate(s, 'C', "MYDISK"));
    ASSERT_TRUE(s.waitForScreenText("README.TXT")) << s.dump();
    // Home goes to NOTES.TXT and Down to README.TXT, the second entry.
    s.sendKey("Home");
    s.sendKey("Down");
    s.sendKey("F9");
    ASSERT_TRUE(s.waitForScreenText("Press [ESC] to continue - [F8] to modify")) << s.dump();
    ASSERT_TRUE(s.waitForScreenText("Filename = README.TXT")) << s.dump();
    s.sendKey("F8");
    ASSERT_TRUE(s.waitForScreenText("[F9] to view file")) << s.dump();
    // Name, size and the six parts of the date stay; then a keyword and a description.
    for (int i = 0; i < 8; ++i)
        s.sendKey("Enter");
    s.sendText("handmade");
    s.sendKey("Enter");
    s.sendText("Typed in by hand");
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForScreenText("Is this correct?")) << s.dump();
    EXPECT_NE(s.row(14).find(" HANDMADE"), std::string::npos) << s.dump();
    s.sendText("Y");
    // Back in the list, whose header shows the entry as it is now.
    ASSERT_TRUE(s.waitForText(3, " HANDMADE")) << s.dump();
    EXPECT_NE(s.row(4).find("Typed in by hand"), std::string::npos) << s.dump();

    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("Which drive")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
    s.sendText("S");
    ASSERT_TRUE(s.waitForScreenText("Drive, path and complete filename for saving?")) << s.dump();
    // Enter accepts the file name offered, which the check below expects to be VELK.CAT in the
    // session folder.
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("really want to quit")) << s.dump();
    s.sendText("Y");
    EXPECT_EQ(s.waitForExit(), 0) << s.dump();

    // The saved catalogue, read by the program's own reader.
    installTestPlatform();
    // Clears the state of the test process before the reader fills its catalogue.
    resetProgram();
    int fd = openFileForReading((s.folder() / "VELK.CAT").string());
    ASSERT_GE(fd, 0);
    // EXPECT and not ASSERT, so that the descriptor is closed even when reading fails.
    EXPECT_TRUE(readCatalogRecords(fd));
    ::close(fd);
    ASSERT_EQ(catalog.volumeTable.count(), 1);
    const SubdirRec* root = catalog.volumeTable[1]->firstSubdir;
    ASSERT_NE(root, nullptr);
    const FileRec* notes = root->firstFile;
    ASSERT_NE(notes, nullptr);
    const FileRec* readme = notes->next;
    ASSERT_NE(readme, nullptr);
    // Names come back padded with blanks to 12 characters, and the keyword below to 10: HANDMADE
    // has 8 letters and two blanks.
    EXPECT_EQ(readme->name.str(), "README.TXT  ");
    ASSERT_NE(readme->keywords, nullptr);
    EXPECT_EQ(readme->keywords->text.str(), "HANDMADE  ");
    EXPECT_EQ(readme->keywords->next, nullptr);
    ASSERT_NE(readme->description, nullptr);
    // The typed text is 16 characters long; whatever follows it in the record is not compared.
    EXPECT_EQ(readme->description->text.str().substr(0, 16), "Typed in by hand");
    EXPECT_EQ(notes->keywords, nullptr);
    EXPECT_EQ(notes->description, nullptr);
    // Comes last, because root, notes and readme point into the catalogue.
    emptyCatalog();
}

} // namespace

} // namespace velkor
