// The real program in tmux: Find by size between 4 and 6 GB finds a sparse 5 GB file, and a
// second camera card of the same label is named as another disk before the update question.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/text.h"
#include "catalog/catalog.h"
#include "catalog/catalog_file_records.h"
#include "platform/images/image_test_support.h"
#include "support/option_file_writer.h"
#include "support/program_steps.h"
#include "support/program_test.h"
#include "support/tmux_session.h"

namespace velkor {

namespace {

namespace fs = std::filesystem;

// Each test gets its own tmux session whose folder already holds the option file; the test adds
// the drive map VELK.DRV and the drives it names before it starts the program, which runs as a
// separate process.
class SizesIdentityE2E : public ProgramTest {
  protected:
    void SetUp() override {
        // The base fixture is set up first, and the session is made only once tmux is known to be
        // there. The tests dereference session without a check, which holds because gtest does not
        // run a test body after a skip or a fatal failure in SetUp.
        ProgramTest::SetUp();
        if (!TmuxSession::available())
            GTEST_SKIP() << "tmux is not installed; the end-to-end tests need it";
        session = std::make_unique<TmuxSession>(80, 25);
        TestOptionFile options;
        options.showFilesWhileReading = false;
        ASSERT_TRUE(writeTestOptionFile(session->folder() / "VELK.OPT", options));
    }
    std::unique_ptr<TmuxSession> session;
};

TEST_F(SizesIdentityE2E, FindBySizeBetween4And6GBFindsA5GBFile) {
    TmuxSession& s = *session;
    const fs::path disk = s.folder() / "disk";
    fs::create_directories(disk);
    std::ofstream(disk / "SMALL.TXT") << "small\n";
    // The temporary stream creates an empty file and closes it in the same statement; truncate
    // needs an existing file to extend.
    std::ofstream(disk / "VIDEO.MKV");
    ASSERT_EQ(truncate((disk / "VIDEO.MKV").c_str(), 5LL << 30), 0); // sparse
    std::ofstream(disk / "HUGE.IMG");
    // 7 * 2^30 = 7516192768 lies above the upper limit of 6000000000, as the 7 bytes or fewer of
    // SMALL.TXT lie below the lower one, so only VIDEO.MKV may match.
    ASSERT_EQ(truncate((disk / "HUGE.IMG").c_str(), 7LL << 30), 0);
    std::ofstream(s.folder() / "VELK.DRV") << "C: " << disk.string() << "\n";
    ASSERT_TRUE(s.start());
    ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));
    ASSERT_NO_FATAL_FAILURE(startUpdate(s, 'C', "MYDISK"));
    ASSERT_TRUE(s.waitForScreenText("Which drive")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();

    s.sendText("F");
    ASSERT_TRUE(s.waitForScreenText("Find Files")) << s.dump();
    s.sendText("S");
    ASSERT_TRUE(s.waitForScreenText("Smallest size to match")) << s.dump();
    // The range would miss a size cut to 32 bits: 5368709120 - 4294967296 = 1073741824, which is
    // below 4000000000.
    s.sendText("4000000000"); // ten digits fill the field and end it
    ASSERT_TRUE(s.waitForScreenText("Largest size to match")) << s.dump();
    s.sendText("6000000000");
    // Volumes are reported apart from files: this message has to be answered with Enter before the
    // matching file is listed.
    ASSERT_TRUE(s.waitForScreenText("No matching volumes found")) << s.dump();
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForText(25, "[V],[S],[F]more")) << s.dump();
    ASSERT_TRUE(s.waitForText(5, "VIDEO.MKV    5368709120", 2)) << s.dump();
    // Row 6 is blank over the same 23 columns that the match fills in row 5 (12 for the name, a
    // space, 10 digits), so there is no second match.
    EXPECT_EQ(s.screen()[6 - 1].substr(1, 23), std::string(23, ' ')) << s.dump();
    s.sendKey("F9");
    ASSERT_TRUE(s.waitForScreenText("Filename = VIDEO.MKV")) << s.dump();
    EXPECT_NE(s.row(9).find("Size =5368709120   Last modified - "), std::string::npos) << s.dump();
    s.sendKey("Escape");
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("Smallest size to match")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("Find Files")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
    ASSERT_NO_FATAL_FAILURE(quitWithoutSaving(s));
}

TEST_F(SizesIdentityE2E, ASecondCardOfTheSameLabelIsNamedAndCataloguedUnderAnotherLabel) {
    if (!toolsInstalled({"mkfs.fat", "mcopy"}))
        GTEST_SKIP() << "dosfstools or mtools are not installed";
    TmuxSession& s = *session;
    const std::string folder = shellQuoted(s.folder().string());
    std::string failure;
    // Two FAT images of 1440 blocks of 1 KB with one label but different serials. Each gets a file
    // of its own, which later tells whose contents a catalogue entry holds. The && chain stops at
    // the first tool that fails.
    ASSERT_TRUE(
        runTool("cd " + folder +
                    " && mkfs.fat -C -n EOS_DIGITAL -i 1A2B3C4D card1.img 1440"
                    " && mkfs.fat -C -n EOS_DIGITAL -i 5E6F7A8B card2.img 1440"
                    " && echo one > FIRST.JPG && echo two > SECOND.JPG"
                    " && export MTOOLS_SKIP_CHECK=1"
                    " && mcopy -i card1.img FIRST.JPG ::/ && mcopy -i card2.img SECOND.JPG ::/",
                &failure))
        << failure;
    std::ofstream(s.folder() / "VELK.DRV") << "A: card1.img\nB: card2.img\n";
    ASSERT_TRUE(s.start());
    ASSERT_NO_FATAL_FAILURE(enterMainMenu(s));
    // U is sent only once, as the update asks for the next drive after card A. Both cards keep
    // their label, so B meets the entry just made for A; what follows its answer is checked after
    // the loop.
    for (char drive : {'A', 'B'}) {
        if (drive == 'A') {
            s.sendText("U");
            ASSERT_TRUE(s.waitForScreenText("Which drive")) << s.dump();
        }
        s.sendText(std::string(1, drive));
        ASSERT_TRUE(s.waitForScreenText("Do you want to change it")) << s.dump();
        s.sendText("N");
        if (drive == 'A') {
            ASSERT_TRUE(s.waitForScreenText("Which drive")) << s.dump();
        }
    }
    ASSERT_TRUE(s.waitForScreenText("catalog it as a new volume under another label")) << s.dump();
    EXPECT_EQ(trimmedRight(s.row(10)),
              " This is not the disk catalogued as EOS_DIGITAL: its serial is FAT 5E6F-7A8B,")
        << s.dump();
    EXPECT_EQ(trimmedRight(s.row(11)), std::string(22, ' ') + "the catalogued one's FAT 1A2B-3C4D")
        << s.dump();
    EXPECT_EQ(s.row(13).find("[U]pdate"), std::string::npos) << "not asked yet";
    s.sendText("Y");
    ASSERT_TRUE(s.waitForScreenText("Volume label = ")) << s.dump();
    s.sendText("CARD TWO");
    s.sendKey("Enter");
    ASSERT_TRUE(s.waitForScreenText("Which drive")) << s.dump();

    // The first card again: the same disk, so the usual question.
    s.sendText("A");
    ASSERT_TRUE(s.waitForScreenText("Do you want to change it")) << s.dump();
    s.sendText("N");
    ASSERT_TRUE(s.waitForScreenText("[U]pdate, [R]eplace or [ESC]ape")) << s.dump();
    // The usual question is already on the screen, so a zero timeout is enough to show that the
    // notice is absent.
    EXPECT_FALSE(s.waitForScreenText("This is not the disk", std::chrono::milliseconds(0)));
    // Leaving at this question keeps the first card's entry as it was read, which the saved file
    // must show.
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("Which drive")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForText(5, "Main menu")) << s.dump();
    s.sendKey("Escape");
    ASSERT_TRUE(s.waitForScreenText("really want to quit")) << s.dump();
    s.sendText("Y");
    ASSERT_TRUE(s.waitForScreenText("save this catalog")) << s.dump();
    s.sendText("Y");
    ASSERT_TRUE(s.waitForScreenText("Default extension is .CAT")) << s.dump();
    s.sendKey("Enter");
    ASSERT_EQ(s.waitForExit(), 0) << s.dump();

    // The saved file is read back into this process's global catalogue, so that is emptied first.
    emptyCatalog();
    int fd = ::open((s.folder() / "VELK.CAT").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(readCatalogRecords(fd));
    ::close(fd);
    ASSERT_EQ(catalog.volumeTable.count(), 2);
    // The table counts from 1. CARD TWO comes before EOS_DIGITAL although it was catalogued later.
    const VolumeRec& two = *catalog.volumeTable[1];
    const VolumeRec& one = *catalog.volumeTable[2];
    // Labels are padded with spaces to 11 characters and file names to 12, while the identity is
    // not padded.
    EXPECT_EQ(two.name.str(), "CARD TWO   ");
    EXPECT_EQ(two.diskIdentity.str(), "FAT 5E6F-7A8B");
    EXPECT_EQ(two.firstSubdir->firstFile->name.str(), "SECOND.JPG  ");
    EXPECT_EQ(one.name.str(), "EOS_DIGITAL");
    EXPECT_EQ(one.diskIdentity.str(), "FAT 1A2B-3C4D");
    EXPECT_EQ(one.firstSubdir->firstFile->name.str(), "FIRST.JPG   ");
}

} // namespace

} // namespace velkor
