// The print file dialogue: the name offered and kept, ".PRN" for a name without a dot,
// overwriting, adding to the end, N to both, Esc, and a file that cannot be opened.
#include <sys/resource.h>
#include <sys/stat.h>

#include <map>
#include <string>

#include "browse/list_print.h"
#include "list_support.h"
#include "platform/terminal/terminal_restore.h"
#include "support/watchdog.h"
#include "ui/frame.h"

namespace velkor {

namespace {

class PrintFileTest : public ListingTest {
  protected:
    void SetUp() override {
        ListingTest::SetUp();
        makeCatalogue();
        options.fileLineFormat = "F";
    }
    // Working-window rows 2 and the field's row as the user sees them at each key.
    void watch() {
        term().beforeKey = [this](int n) {
            seen[n] = "[" + windowRow(2) + "][" + windowRow(shell.middleRow) + "][" +
                      windowRow(shell.middleRow + 1) + "][" + windowRow(shell.middleRow + 3) + "]";
        };
    }
    bool sawText(std::string_view text) const {
        for (const auto& [n, rows] : seen)
            if (rows.find(text) != std::string::npos)
                return true;
        return false;
    }
    // The listing of the catalogue together, as a reference.
    std::string listing() {
        printToFile("REF", 'N');
        printToMenu();
        return readWholeFile(dir.path("REF.PRN"));
    }
    std::map<int, std::string> seen;
};

TEST_F(PrintFileTest, ANameWithoutADotGetsPrnAndTheNameIsKept) {
    dir.dir("A.B");
    struct Case {
        const char* typed;
        const char* file;
    };
    for (const Case& c : {Case{"LIST", "LIST.PRN"}, Case{"OUT.TXT", "OUT.TXT"},
                          Case{"A.B/LIST", "A.B/LIST"}, Case{"list2", "LIST2.PRN"}}) {
        SCOPED_TRACE(c.typed);
        printToFile(c.typed, 'N');
        printToMenu();
        EXPECT_EQ(shell.printFileName, std::string_view(c.file));
        EXPECT_NE(readWholeFile(dir.path(c.file)).find("A.TXT"), std::string::npos);
    }
}

TEST_F(PrintFileTest, TheLastNameIsOfferedAgain) {
    shell.printFileName = "VELK.PRN";
    watch();
    term().type("F\r"); // the offered name as it stands
    term().type("N\x1b");
    printToMenu();
    // The field at column 7 of the third row below the message, the name padded to 67.
    const std::string& field = seen[1];
    EXPECT_NE(field.find("][" + pad("", 15) + "Drive, path and complete filename for print file?"),
              std::string::npos)
        << field;
    EXPECT_NE(field.find("Default extension is .PRN - [ESC] to quit"), std::string::npos);
    EXPECT_NE(field.find("][" + pad("", 6) + pad("VELK.PRN", 67)), std::string::npos) << field;
    EXPECT_NE(readWholeFile(dir.path("VELK.PRN")).find("A.TXT"), std::string::npos);
}

TEST_F(PrintFileTest, AnExistingFileIsOverwrittenAddedToOrLeftAlone) {
    const std::string reference = listing();
    struct Case {
        const char* answers;
        bool written;
        bool added;
    };
    for (const Case& c :
         {Case{"Y", true, false}, Case{"NY", true, true}, Case{"NN", false, false}}) {
        SCOPED_TRACE(c.answers);
        seen.clear();
        std::ofstream(dir.path("OLD.PRN"), std::ios::binary) << "before";
        watch();
        term().type("FOLD\r");
        term().type(c.answers);
        if (c.written)
            term().key('N');
        term().key(27);
        printToMenu();
        EXPECT_TRUE(term().keys.empty());
        EXPECT_TRUE(sawText("Do you want to overwrite the existing file? "));
        EXPECT_EQ(sawText("Do you want to add to the end of the existing file? "),
                  c.answers[0] == 'N');
        std::string expected = c.written ? reference : "";
        if (!c.written || c.added)
            expected = "before" + expected;
        EXPECT_EQ(readWholeFile(dir.path("OLD.PRN")), expected);
    }
}

TEST_F(PrintFileTest, AnExistingFileThatCannotBeReadIsAskedAboutToo) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the superuser";
    std::ofstream(dir.path("WONLY.PRN"), std::ios::binary) << "before";
    ::chmod(dir.path("WONLY.PRN").c_str(), 0200);
    watch();
    term().type("FWONLY\r");
    term().type("NN\x1b");
    printToMenu();
    ::chmod(dir.path("WONLY.PRN").c_str(), 0600);
    EXPECT_TRUE(term().keys.empty());
    EXPECT_TRUE(sawText("Do you want to overwrite the existing file? "));
    EXPECT_EQ(readWholeFile(dir.path("WONLY.PRN")), "before");
}

TEST_F(PrintFileTest, EscInTheFieldWritesNothing) {
    shell.printFileName = "KEEP.PRN";
    term().type("F\x1b\x1b");
    printToMenu();
    EXPECT_TRUE(term().keys.empty());
    EXPECT_EQ(shell.printFileName, std::string_view("KEEP.PRN"));
    EXPECT_FALSE(std::filesystem::exists(dir.path("KEEP.PRN")));
}

TEST_F(PrintFileTest, AFileThatCannotBeOpenedIsNamedAndTheMenuComesBack) {
    std::vector<std::string> names = {"NOSUCH/LIST.PRN"};
    // Permissions do not stop the superuser.
    dir.dir("LOCKED");
    ::chmod(dir.path("LOCKED").c_str(), 0555);
    if (::geteuid() != 0)
        names.push_back("LOCKED/LIST.PRN");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        seen.clear();
        watch();
        term().type("F" + name + "\r");
        term().type("\r\x1b"); // Enter after the warning, then Esc from the menu
        printToMenu();
        EXPECT_TRUE(term().keys.empty());
        EXPECT_TRUE(sawText("Could not open " + name)) << seen.rbegin()->second;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path("LOCKED")));
}

// Only a plain file is written: a FIFO (read by someone or not) and a device are refused
// after the questions, never blocked on, emptied or written.
TEST_F(PrintFileTest, AFifoOrADeviceIsRefusedWithCouldNotOpen) {
    ASSERT_EQ(::mkfifo(dir.path("PIPE.PRN").c_str(), 0600), 0);
    dir.link("/dev/null", "DEV.PRN");
    Watchdog watchdog(10, "Print to file onto a FIFO");
    for (const char* name : {"PIPE.PRN", "DEV.PRN"}) {
        SCOPED_TRACE(name);
        seen.clear();
        watch();
        term().type(std::string("F") + name + "\r");
        term().type("Y");      // overwrite the existing file
        term().type("\r\x1b"); // Enter after the warning, then Esc from the menu
        printToMenu();
        EXPECT_TRUE(term().keys.empty());
        EXPECT_TRUE(sawText(std::string("Could not open ") + name)) << seen.rbegin()->second;
    }
}

TEST_F(PrintFileTest, AFullDiskIsReportedOnceAndTheMenuComesBack) {
    // A file-size limit stands for the full disk: the writes past it fail as on one.
    ignoreFileSizeSignal();
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit small = before;
    small.rlim_cur = 64;
    std::ofstream(dir.path("FULL.PRN")) << "before";
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    int warnings = 0;
    term().beforeKey = [&](int) {
        if (windowRow(2).find("Could not write FULL.PRN") != std::string::npos)
            ++warnings;
    };
    term().type("FFULL\rYN"); // overwrite, together
    term().type("\r\x1b");    // Enter after the warning, Esc from the menu that came back
    printToMenu();
    ::setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_TRUE(term().keys.empty());
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(readWholeFile(dir.path("FULL.PRN")).size(), 64u);
}

} // namespace

} // namespace velkor
