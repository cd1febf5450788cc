// Start-up, the main menu dispatch, the exit sequence, the end and the fatal path.
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "base/keys.h"
#include "base/options.h"
#include "base/text.h"
#include "catalog/catalog.h"
#include "platform/terminal/terminal_restore.h"
#include "shell/catalog_dialogue.h"
#include "shell/lifecycle.h"
#include "shell/reset_program.h"
#include "support/option_file_writer.h"
#include "support/program_test.h"
#include "support/temp_tree.h"
#include "ui/boxes.h"
#include "ui/colors.h"
#include "ui/frame.h"
#include "ui/menus.h"

namespace velkor {

// Start-up reads its option file: every test runs in a folder that holds VELK.OPT and
// OTHER.OPT.
class LifecycleTest : public ProgramTest {
  protected:
    // The base SetUp() runs first because it readies the program state that these tests then
    // change. A failed ASSERT_TRUE here is fatal for the fixture, so the test body is skipped
    // instead of running without an option file.
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(writeTestOptionFile(folder / "VELK.OPT"));
        ASSERT_TRUE(writeTestOptionFile(folder / "OTHER.OPT"));
    }
    // These three members must stay in this order: C++ initialises them as declared, so the folder
    // is taken from the tree and then made current. They are destroyed in reverse, which ends
    // inFolder before the tree goes.
    TempTree tree;
    std::filesystem::path folder = tree.root();
    CurrentFolder inFolder{folder};
};

// The extension is replaced from the first dot of the name, so A.B.CAT gives A.PRN and not
// A.B.PRN. A name without a dot simply gets .PRN added, and the drive and folder are kept.
TEST_F(LifecycleTest, PrintFileNameComesFromTheCatalogueName) {
    struct Case {
        const char* catalog;
        const char* print;
    } cases[] = {{"VELK.CAT", "VELK.PRN"},
                 {"DISKS", "DISKS.PRN"},
                 {"A.B.CAT", "A.PRN"},
                 {"C:\\CAT\\X.CAT", "C:\\CAT\\X.PRN"}};
    for (const Case& c : cases)
        EXPECT_EQ(printFileNameFor(c.catalog), c.print) << c.catalog;
}

TEST_F(LifecycleTest, StartUpTakesTheFirstArgumentAsOptionFile) {
    // args holds the arguments without the program name, so index 0 is the option file. Velkor
    // reads OTHER.OPT here although VELK.OPT exists beside it.
    tp->environment.args = {"OTHER.OPT", "ignored"};
    term().type("\r");
    startUp();
    EXPECT_EQ(shell.optionFileName, std::string_view("OTHER.OPT"));
    EXPECT_FALSE(shell.catalogChanged);
    // Integer division: 25 lines give row 12, and 43 lines give row 21, as the test with 43 lines
    // checks.
    EXPECT_EQ(shell.middleRow, options.screenLines / 2);
    EXPECT_EQ(shell.printFileName, std::string_view("VELK.PRN"));
    EXPECT_GE(shell.lastDriveLetter, 'A');
}

TEST_F(LifecycleTest, StartUpWithoutArgumentsUsesVelkOpt) {
    term().type("\r");
    startUp();
    EXPECT_EQ(shell.optionFileName, std::string_view("VELK.OPT"));
}

TEST_F(LifecycleTest, StartUpTakesRowsAndTextModeFromTheOptionsAndTheLastDriveFromTheDrives) {
    TestOptionFile values;
    values.screenLines = 43;
    values.textMode = 7;
    ASSERT_TRUE(writeTestOptionFile(folder / "VELK.OPT", values));
    // The last drive letter comes from the highest root and not from the number of roots: C: and
    // E: are two entries, yet the result is E, with the gap at D: counted in.
    tp->drives.roots = {{'C', folder.string()}, {'E', folder.string()}};
    term().type("\r");
    std::string status;
    int shownRows = 0, shownMode = 0;
    // beforeKey runs just before each scripted key is handed over, when the screen still shows
    // what the user would be answering. Columns 29 to 53 are both included: 53 - 29 + 1 = 25
    // characters, the length of the expected status.
    term().beforeKey = [&](int) {
        status = screenText(43, 29, 53);
        shownRows = term().last.rows;
        shownMode = term().last.textMode;
    };
    startUp();
    EXPECT_EQ(shell.middleRow, 21);
    EXPECT_EQ(screen.rows, 43);
    EXPECT_EQ(shownRows, 43);
    EXPECT_EQ(shownMode, 7);
    EXPECT_EQ(status, "Press [ENTER] to continue"); // the title's status on the last row
    EXPECT_EQ(shell.lastDriveLetter, 'E');          // five drives, A: to E:
}

TEST_F(LifecycleTest, TitleScreenWaitsForEnterWithItsStatus) {
    // Neither x nor Esc leaves the title. Only the final Enter does, and the empty key queue
    // afterwards shows that all three were read by the title and that nothing more was asked.
    term().type("x\x1b\r");
    std::string status, rows;
    term().beforeKey = [&](int) {
        status = screenText(25, 29, 53);
        rows = screenRow(2) + screenRow(6);
    };
    startUp();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_EQ(status, "Press [ENTER] to continue");
    // Block letters on working-window rows 1 and 5, drawn in box characters.
    EXPECT_NE(rows.find(static_cast<char>(186)), std::string::npos);
    EXPECT_NE(rows.find(static_cast<char>(200)), std::string::npos);
}

// The flag follows the choice of an operation and not its outcome: U, M and A are cancelled with
// Esc and D finds nothing to delete, yet each sets it. The answers bring the program back to the
// menu, where Esc and Y leave it.
TEST_F(LifecycleTest, OnlyUpdateModifyDeleteAndAddSetTheChangedFlag) {
    struct Case {
        char key;
        bool sets;
        const char* answers = ""; // what the operation itself reads
    } cases[] = {{'U', true, "\x1b"},   {'M', true, "\x1b"},  {'D', true, "\r"},
                 {'A', true, "\x1b"},   {'L', false, "\r"},   {'F', false, "\r"},
                 {'O', false, "\x1bN"}, {'R', false, "\x1b"}, {'S', false, "\r"},
                 {'I', false, "\x1b"}};
    for (const Case& c : cases) {
        // Both the flag and the key queue are cleared for each case, so a true left by U cannot
        // make L look wrong, and keys left over from a failed case cannot answer the next one.
        shell.catalogChanged = false;
        term().keys.clear();
        // The letter alone runs the entry without Enter, so the next scripted key already goes to
        // the operation.
        term().key(c.key);
        term().type(c.answers);
        term().key(KeyEsc);
        term().type("Y");
        runMainMenu();
        EXPECT_EQ(shell.catalogChanged, c.sets) << c.key;
    }
}

// Two Downs from entry 1 reach entry 3. Answering N reopens the menu on that entry, so Enter runs
// Delete without moving again. The position is kept in rememberedEntry[1] even after the final Y.
TEST_F(LifecycleTest, QuitQuestionAcceptsOnlyYOrNAndNKeepsTheEntry) {
    term().extended(KeyDown);
    term().extended(KeyDown);
    term().key(KeyEsc);    // leave on "Delete entries"
    term().type("x\x1bN"); // neither x nor Esc answers
    term().key(KeyEnter);  // reopened on entry 3: runs Delete, then the menu comes back
    term().key(KeyEnter);  // after "No entries found"
    term().key(KeyEsc);
    term().type("Y");
    std::string question;
    // Keys are numbered from 0: the Downs are 0 and 1, Esc is 2, x is 3, the second Esc is 4, so 5
    // is the wait for N. The question still standing there shows that x and Esc did not close it.
    term().beforeKey = [&](int n) {
        if (n == 5)
            question = screenRow(13);
    };
    runMainMenu();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_NE(question.find("Do you really want to quit VELKOR? "), std::string::npos) << question;
    EXPECT_TRUE(shell.catalogChanged); // Delete ran
    EXPECT_EQ(rememberedEntry[1], 3);
}

TEST_F(LifecycleTest, ExitSequenceAsksNothingForAnEmptyCatalogue) {
    // The flag alone is not enough for a question: the catalogue must also hold a volume, as the
    // later test with WORK shows.
    shell.catalogChanged = true;
    exitSequence(); // no key scripted: a question would throw
}

TEST_F(LifecycleTest, EndProgramRestoresTheTerminalAndExitsWith0) {
    drawScreenFrame();
    // endProgram() does not come back to its caller. Under test its exit arrives as a ProgramEnded
    // exception carrying the exit code, so the FAIL line is reached only if the function returned.
    try {
        endProgram();
        FAIL() << "endProgram returned";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_TRUE(term().ended);
    EXPECT_EQ(screenRow(1), std::string(80, ' '));
    EXPECT_EQ(screenAttrAt(1, 1), 0x07);
}

TEST_F(LifecycleTest, FatalErrorShowsTheMessageInTheErrorColourAndEndsWithoutAQuestion) {
    std::string middle;
    std::uint8_t attr = 0;
    // The error tone sounds while the message is on the screen, which makes it the moment to
    // sample. Comparing the frequency keeps any other tone from overwriting the sample.
    sound().beforeTone = [&](int hz) {
        if (hz == options.errorFrequency) {
            middle = windowRow(shell.middleRow);
            // Working-window rows start one row below the top of the screen, so window row
            // middleRow is screen row middleRow + 1. The column comes first in screenAttrAt().
            attr = screenAttrAt(40, shell.middleRow + 1);
        }
    };
    term().key(KeyEnter); // the message stays until a key
    int code = -1;
    try {
        fatalError("Disk on fire");
    } catch (const ProgramEnded& e) {
        code = e.code;
    }
    // The fatal path ends with code 1, where the ordinary end gives 0.
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(term().keys.empty());
    // The index counts from 0, so the 12 characters of the message begin after 33 others. Had no
    // error tone sounded, middle would be empty and substr() would throw std::out_of_range.
    EXPECT_EQ(middle.substr(33, 12), "Disk on fire");
    EXPECT_EQ(attr, color(ErrorText));
}

TEST_F(LifecycleTest, OutOfMemoryEndsInTheFatalPath) {
    installOutOfMemoryHook();
    // Calling the installed handler directly plays the part of operator new finding no memory,
    // without having to use the memory up.
    std::new_handler h = std::get_new_handler();
    ASSERT_NE(h, nullptr);
    std::string middle;
    sound().beforeTone = [&](int) { middle = windowRow(shell.middleRow); };
    term().key(KeyEnter);
    EXPECT_THROW(h(), ProgramEnded);
    // The new-handler belongs to the whole process. Left installed, it would send a failed
    // allocation in a later test down the fatal path.
    std::set_new_handler(nullptr);
    EXPECT_NE(middle.find("Not enough memory available"), std::string::npos);
}

TEST_F(LifecycleTest, ExitSequenceOffersToSaveAChangedCatalogueWithVolumes) {
    createVolume("WORK");
    shell.catalogChanged = true;
    // A lower-case n is accepted as well as N.
    term().type("n");
    std::string question;
    term().beforeKey = [&](int) { question = windowRow(shell.middleRow); };
    exitSequence();
    EXPECT_NE(question.find("Do you want to save this catalog? "), std::string::npos) << question;
    // Unchanged: no question at all.
    shell.catalogChanged = false;
    // The volume is still there, so only the cleared flag keeps the question away. With no key
    // left in the script, a question would throw.
    exitSequence();
}

TEST_F(LifecycleTest, FatalErrorOffersToSaveWhatWasCompleted) {
    createVolume("WORK");
    // With a volume in the catalogue the first key already goes to the save question, which passes
    // over x and takes N. Without a volume, as in the other fatal tests, the key merely dismisses
    // the message.
    term().type("xN");
    std::string question;
    // The message keeps the middle row, and the question stands two rows below it.
    term().beforeKey = [&](int) { question = windowRow(shell.middleRow + 2); };
    EXPECT_THROW(fatalError("Error reading VELK.OPT"), ProgramEnded);
    EXPECT_TRUE(term().keys.empty());
    EXPECT_NE(
        question.find("Would you like to save what you have completed so far before I quit? "),
        std::string::npos)
        << question;
}

// A colour is repaired when its two nibbles are equal, since text and background would then look
// alike: 0x77, 0x88 and 0x11 become 0x8F. 0x1E and 0xF7 have different nibbles and stay.
TEST_F(LifecycleTest, StartUpRepairsUnreadableColoursBeforeTheTitleAndResetsTheMenus) {
    TestOptionFile values;
    values.colorTable[UnchangedFile] = 0x77; // grey on grey
    values.colorTable[ModifiedFile] = 0x88;  // the blink bit is part of the high nibble
    values.colorTable[AddedFile] = 0xF7;     // nibbles F and 7 differ: kept
    values.colorTable[NormalText] = 0x11;
    values.colorTable[Highlight] = 0x1E;
    ASSERT_TRUE(writeTestOptionFile(folder / "VELK.OPT", values));
    // A value other than 1 in every slot makes the reset visible. The loop at the end expects
    // slots 1 to 9 to be back on the first entry.
    rememberedEntry.fill(5);
    term().type("\r");
    std::uint8_t titleWindow = 0, titleLetters = 0;
    term().beforeKey = [&](int) {
        titleWindow = screenAttrAt(5, 12);
        std::string row = screenRow(2);
        // find() counts from 0 and screen columns from 1, hence the added 1. The letters take the
        // Highlight colour, while the sample at column 5 of row 12 shows the repaired NormalText
        // around them.
        titleLetters = screenAttrAt(static_cast<int>(row.find(DoubleVertical)) + 1, 2);
    };
    startUp();
    EXPECT_EQ(options.colorTable[UnchangedFile], 0x8F);
    EXPECT_EQ(options.colorTable[ModifiedFile], 0x8F);
    EXPECT_EQ(options.colorTable[AddedFile], 0xF7);
    EXPECT_EQ(options.colorTable[NormalText], 0x8F);
    EXPECT_EQ(options.colorTable[DeletedFile], 0x4F);
    EXPECT_EQ(titleWindow, 0x8F);
    EXPECT_EQ(titleLetters, 0x1E);
    for (int slot = 1; slot <= 9; ++slot)
        EXPECT_EQ(rememberedEntry[static_cast<std::size_t>(slot)], 1) << slot;
}

TEST_F(LifecycleTest, EndProgramRestoresTheTextModeAttributeAndCursorFoundAtStart) {
    // The mode found at the start differs from the current one, and the drawing attribute below
    // differs from the start attribute. An end that kept the current values would therefore fail
    // the checks.
    screen.startTextMode = 7;
    screen.startAttribute = 0x07;
    screen.textMode = 3;
    drawScreenFrame();
    setAttribute(0x4F);
    EXPECT_THROW(endProgram(), ProgramEnded);
    EXPECT_EQ(term().last.textMode, 7);
    EXPECT_TRUE(term().last.cursorVisible);
    EXPECT_EQ(screenAttrAt(40, 25), 0x07);
    EXPECT_EQ(screenRow(25), std::string(80, ' '));
}

// The caller may leave any attribute behind. fatalError() shows its message in ErrorText but has
// NormalText set again by the time the error tone sounds, so 0x4F must not survive until then.
TEST_F(LifecycleTest, FatalErrorSoundsWithNormalTextSetAgain) {
    setAttribute(0x4F);
    std::uint8_t atTone = 0;
    sound().beforeTone = [&](int hz) {
        if (hz == options.errorFrequency)
            atTone = textAttribute();
    };
    term().key(KeyEnter);
    EXPECT_THROW(fatalError("Disk on fire"), ProgramEnded);
    EXPECT_EQ(atTone, color(NormalText));
}

TEST_F(LifecycleTest, MemoryRunningOutAgainOnTheFatalPathStillEndsInOrder) {
    // The volume is needed to bring up the save question, whose key wait is where the second
    // failure is staged.
    createVolume("WORK");
    installOutOfMemoryHook();
    std::new_handler h = std::get_new_handler();
    ASSERT_NE(h, nullptr);
    term().type("N");
    std::new_handler again = nullptr;
    term().beforeKey = [&](int) {
        // The save question is up: a second allocation fails.
        again = std::get_new_handler();
        // The handler is still installed on the fatal path, so this call ends the program from
        // inside the key wait. ProgramEnded passes up through the first h() and is caught below,
        // with the N still in the queue.
        if (again)
            again();
    };
    int code = -1;
    try {
        h();
    } catch (const ProgramEnded& e) {
        code = e.code;
    }
    std::set_new_handler(nullptr);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(term().keys.size(), 1u); // ended before the answer was read
    EXPECT_TRUE(term().ended);
}

namespace {

// The bytes of a catalogue file of one volume WORK whose root holds A.TXT.
std::string workCatalogue() {
    // Each name follows its length: 4 for WORK, 1 for the backslash, 5 for A.TXT. The literal is
    // split before A.TXT because A is a hexadecimal digit, and "\x05A" would be read as the single
    // escape 0x5A.
    std::string bytes = "V\x04WORK" + std::string(12, '\0') + "S\x01\\" + "F\x05" + "A.TXT";
    // The length 4 is given explicitly, since a string built from the literal alone would stop at
    // the first zero byte and hold only \x05.
    bytes += std::string(4, '\0') + std::string("\x05\0\0\0", 4);
    return bytes;
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string fileBytes(const std::filesystem::path& file) {
    // The stream-buffer iterator takes every byte, blanks and line ends included. A file that
    // cannot be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The id of a process that has just ended.
pid_t endedProcess() {
    // Waiting for the child reaps it, so its id no longer names a process when a test puts it into
    // a file name. The child leaves by _exit() so that it does not run the exit handlers and
    // buffer flushes it shares with the test program.
    pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

} // namespace

// The whole program: Esc at the name of the save offered on quitting keeps the changes and
// brings the main menu back; quitting asks again and saves.
TEST_F(LifecycleTest, EscAtTheQuitSaveGoesBackToTheMainMenu) {
    // The keys count from 0: title 0, catalogue read 1, Esc at the menu 2, YY 3 and 4, Esc at the
    // file name 5. Key 6 is therefore the first one read back at the main menu; then YY and Enter
    // quit and save.
    TestOptionFile values;
    values.loadCatalogAtStartup = true;
    ASSERT_TRUE(writeTestOptionFile(folder / "VELK.OPT", values));
    writeFile(folder / "VELK.CAT", workCatalogue());
    term().key(KeyEnter); // the title
    term().key(KeyEnter); // the catalogue read at start
    term().key(KeyEsc);   // at the main menu, with the catalogue changed
    term().type("YY");    // quit, and save
    term().key(KeyEsc);   // at the file name of the save
    const int backAtTheMenu = 6;
    term().key(KeyEsc);
    term().type("YY");
    term().key(KeyEnter);
    std::string menu;
    term().beforeKey = [&](int n) {
        if (n == 2)
            shell.catalogChanged = true; // as an edit of the catalogue leaves it
        if (n == backAtTheMenu)
            for (int row = 1; row <= 25; ++row)
                menu += screenRow(row) + "\n";
    };
    int code = -1;
    try {
        runProgram();
    } catch (const ProgramEnded& e) {
        code = e.code;
    }
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(term().keys.empty());
    EXPECT_NE(menu.find("Main menu"), std::string::npos) << menu;
    // The name prompt of the abandoned save must be gone from the screen when the menu returns.
    EXPECT_EQ(menu.find("filename"), std::string::npos) << menu;
    EXPECT_FALSE(shell.catalogChanged) << "saved on the second quit";
    // The bytes read at start come out unchanged after the save, so reading and writing agree on
    // the format.
    EXPECT_EQ(fileBytes(folder / "VELK.CAT"), workCatalogue());
}

// The program may end only when nothing of the changes is lost, or the user said so.
TEST_F(LifecycleTest, TheExitSequenceLetsTheProgramEndOnlyWhenTheChangesAreSavedOrDropped) {
    // A write beyond the file-size limit raises SIGXFSZ, which ends the process by default.
    // Ignored, it lets the write fail with an error instead. startUp() is not called in this test,
    // so the signal is set here.
    std::signal(SIGXFSZ, SIG_IGN);
    struct Case {
        const char* what;
        std::vector<int> keys;
        bool fileSizeLimit;
        bool ends;
    } cases[] = {
        {"declined", {'N'}, false, true},
        {"saved", {'Y', KeyEnter}, false, true},
        {"Esc at the name", {'Y', KeyEsc}, false, false},
        {"the write failed", {'Y', KeyEnter, KeyEnter}, true, false},
    };
    for (const Case& c : cases) {
        // Each case begins with a fresh catalogue of one volume and its root, so an earlier save
        // or refusal has no influence.
        emptyCatalog();
        createVolume("WORK");
        setSubdirPath("\\");
        shell.catalogChanged = true;
        options.catalogFileName = "WORK.CAT";
        term().keys.clear();
        for (int key : c.keys)
            term().key(key);
        struct rlimit saved;
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        struct rlimit small = saved;
        // Only the soft limit is lowered, so the process may raise it again afterwards. In the
        // layout of workCatalogue() the volume record alone takes 1 + 1 + 4 + 12 = 18 bytes,
        // already more than 16.
        small.rlim_cur = 16;
        if (c.fileSizeLimit) {
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        // The limit is put back straight after this call and before any check, because it holds
        // for every file the process writes, a test report included.
        bool ends = exitSequence();
        ::setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(ends, c.ends) << c.what;
        EXPECT_TRUE(term().keys.empty()) << c.what;
    }
}

// A save beyond the file-size limit fails as on a full disk instead of ending the process
// by SIGXFSZ (this test would die by it).
TEST_F(LifecycleTest, ASaveBeyondTheFileSizeLimitIsCouldNotWrite) {
    // An earlier test may have left the signal ignored in this process. Setting the default first
    // means that only startUp() can account for the process surviving the write.
    std::signal(SIGXFSZ, SIG_DFL);
    term().key(KeyEnter);
    startUp();
    createVolume("WORK");
    setSubdirPath("\\");
    shell.catalogChanged = true;
    options.catalogFileName = "WORK.CAT";
    term().key(KeyEnter); // the name
    term().key(KeyEnter); // after the message
    std::string warning;
    // The rows of all key waits are collected, so the warning is found whichever wait shows it.
    term().beforeKey = [&](int) { warning += windowRow(2); };
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = saveCatalog();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_NE(warning.find("Could not write WORK.CAT"), std::string::npos) << warning;
    // After a failed save the changes still count as unsaved, and no partial WORK.CAT is left in
    // the folder.
    EXPECT_TRUE(shell.catalogChanged);
    EXPECT_FALSE(std::filesystem::exists(folder / "WORK.CAT"));
}

TEST_F(LifecycleTest, StartUpRemovesTemporariesOfKilledSavesAndNamesANewerRecoveryFile) {
    writeFile(folder / "VELK.CAT", workCatalogue());
    // The first element is the access time and the second the modification time. Moving the
    // catalogue 60 seconds back makes VELK.SAV clearly newer, even where file times are coarse.
    struct timespec past[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder / "VELK.CAT").c_str(), past, 0), 0);
    writeFile(folder / "VELK.SAV", workCatalogue());
    const std::string gone = std::to_string(endedProcess());
    const std::string self = std::to_string(::getpid());
    // A temporary is named by a dot, the file, a process id, a number and .tmp. It goes only if
    // the file is one of this program's own and the process has ended. So the running ids,
    // OTHER.CAT, the plain name and the x in place of a number all stay.
    const std::vector<std::string> stale = {".VELK.CAT." + gone + ".0.tmp",
                                            ".VELK.SAV." + gone + ".12.tmp",
                                            ".VELK.OPT." + gone + ".0.tmp"};
    const std::vector<std::string> kept = {".VELK.CAT.1.0.tmp", // a process that runs
                                           ".VELK.CAT." + self + ".0.tmp",
                                           ".OTHER.CAT." + gone + ".0.tmp", "VELK.CAT.tmp",
                                           ".VELK.CAT." + gone + ".x.tmp"};
    for (const auto& name : stale)
        writeFile(folder / name, "part of a save");
    for (const auto& name : kept)
        writeFile(folder / name, "not ours to remove");
    term().key(KeyEnter); // the title
    term().key(KeyEnter); // the notice
    std::string notice;
    term().beforeKey = [&](int n) {
        if (n == 1)
            notice = windowRow(2);
    };
    startUp();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_NE(notice.find("Unsaved changes were kept in VELK.SAV - read it with Read a catalog"),
              std::string::npos)
        << notice;
    for (const auto& name : stale)
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    for (const auto& name : kept)
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
}

// The notice follows the title screen on a frame of its own: the block letters of the title
// are gone, not cut through by the warning.
TEST_F(LifecycleTest, TheRecoveryNoticeStandsOnAFrameOfItsOwn) {
    writeFile(folder / "VELK.CAT", workCatalogue());
    struct timespec past[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder / "VELK.CAT").c_str(), past, 0), 0);
    writeFile(folder / "VELK.SAV", workCatalogue());
    term().key(KeyEnter); // the title
    term().key(KeyEnter); // the notice
    std::vector<std::string> rows;
    term().beforeKey = [&](int n) {
        if (n == 1)
            for (int row = 1; row <= 5; ++row)
                rows.push_back(windowRow(row));
    };
    startUp();
    // An ASSERT, since the lines below index the vector. rows[0] is window row 1, so the notice on
    // window row 2 is rows[1].
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_NE(rows[1].find("Unsaved changes were kept in VELK.SAV"), std::string::npos) << rows[1];
    for (int row : {0, 2, 3, 4})
        EXPECT_EQ(trimmedRight(rows[static_cast<std::size_t>(row)]), "") << "row " << row + 1;
}

// SIGTERM and SIGHUP are only noted by the signal handler; the main flow then writes the
// changes to the recovery file and ends by the signal. A second signal does not skip it.
TEST_F(LifecycleTest, AnEndingSignalWritesTheRecoveryFileFromTheMainFlow) {
    struct Case {
        int sig;
        bool changed;
        bool twice;
    } cases[] = {{SIGTERM, true, false},
                 {SIGHUP, true, false},
                 {SIGTERM, false, false},
                 {SIGTERM, true, true}};
    for (const Case& c : cases) {
        // A recovery file from the case before would make the check for an unchanged catalogue
        // fail.
        std::filesystem::remove(folder / "VELK.SAV");
        writeFile(folder / "VELK.CAT", "the catalogue file as it was");
        term().keys.clear();
        term().key(KeyEnter);
        startUp();
        createVolume("WORK");
        setSubdirPath("\\");
        shell.catalogChanged = c.changed;
        // The ending signal kills its process, so it is played out in a child, which inherits the
        // catalogue as it stands. The handlers are installed there only, and the test program
        // keeps its own.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            installTerminalSignalHandlers();
            // raise() returns only after the handler has run, so the note can be checked at once.
            // Exit code 3 then means the signal was not noted, and 4 that the ending function
            // returned.
            std::raise(c.sig);
            if (c.twice)
                std::raise(c.sig);
            if (!endingSignalPending())
                ::_exit(3);
            runEndingSignalHandler();
            ::_exit(4); // never comes here
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The parent must see a death by the signal itself and not an ordinary exit. On failure
        // the message shows the exit code of the child.
        ASSERT_TRUE(WIFSIGNALED(status)) << c.sig << ": exit " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), c.sig);
        EXPECT_EQ(fileBytes(folder / "VELK.CAT"), "the catalogue file as it was");
        bool recovered = c.changed;
        EXPECT_EQ(std::filesystem::exists(folder / "VELK.SAV"), recovered) << c.sig;
        if (recovered) {
            EXPECT_EQ(fileBytes(folder / "VELK.SAV").substr(0, 6), "V\x04WORK");
        }
        // The parent still holds the volume and the flag, so the state is reset before the next
        // case starts the program up again.
        resetProgram();
    }
}

} // namespace velkor
